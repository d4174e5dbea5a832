#pragma once

#include <functional>
#include <memory>

#include "pkg_simple_runner/worker_parameters.hpp"

class VXContext;
class FormParametersProvider;

// The application's two entry points: the job, run on the worker thread, and the builder of its
// parameters, run on the UI thread before each run.
struct Worker {
  using WorkerCallback = std::function<void(std::shared_ptr<const WorkerParameters>)>;
  using ParametersCallback = std::function<std::shared_ptr<const WorkerParameters>(
      const VXContext&, FormParametersProvider&, const WorkerParameters&)>;

  WorkerCallback workerCallback;
  ParametersCallback parametersCallback;
};
