#pragma once

#include "pkg_simple_runner/send_port.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

// What every run hands to the worker thread: the run's reply port and the runner texts of the UI's
// language at the start of the run. Applications derive their own parameters from it.
struct WorkerParameters {
  WorkerParameters(SendPort sendPort, const SimpleRunnerText& runnerText)
      : sendPort(std::move(sendPort)), runnerText(&runnerText) {}
  virtual ~WorkerParameters() = default;

  SendPort sendPort;
  const SimpleRunnerText* runnerText;
};
