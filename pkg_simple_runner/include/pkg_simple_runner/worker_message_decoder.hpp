#pragma once

#include <functional>

#include "pkg_core_ui/vx_log_info.hpp"
#include "pkg_simple_runner/bread_crumb_list.hpp"
#include "pkg_simple_runner/runner_events.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

// Turns reply-port messages into log entries, breadcrumbs and runner events, one at a time in
// arrival order, on the UI thread.
class WorkerMessageDecoder {
 public:
  struct Sinks {
    std::function<void(VXLogInfo)> addEntry;
    std::function<void()> clearEntries;
    std::function<void(RunnerEvent)> fire;
  };

  // `texts` gives the UI's current runner texts (they decide the error word of text lines).
  WorkerMessageDecoder(Sinks sinks, BreadCrumbList& crumbs,
                       std::function<const SimpleRunnerText&()> texts);

  void onEvent(const WorkerMessage& message);

  // The entries of an exception shown by the runner: bold message, then the trace lines.
  static std::vector<VXLogInfo> exceptionEntries(const ExceptionEvent& event);

 private:
  void onText(const std::string& text);

  Sinks sinks_;
  BreadCrumbList& crumbs_;
  std::function<const SimpleRunnerText&()> texts_;
};
