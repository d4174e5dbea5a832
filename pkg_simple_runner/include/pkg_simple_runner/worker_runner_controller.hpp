#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/worker_message_decoder.hpp"
#include "pkg_simple_runner/worker_runner_model.hpp"
#include "pkg_state_management/vx_context.hpp"

class FormParametersProvider;
class QueueProvider;
class SimpleRunnerText;

// Turns one press of the start control into one run on the worker thread, and the run's
// messages into log entries, breadcrumbs and runner events. Lives on the UI thread.
class WorkerRunnerController {
 public:
  // Finds the event bus, the build version, the worker entry points and the texts in `context`.
  explicit WorkerRunnerController(VXContext context);
  ~WorkerRunnerController();
  WorkerRunnerController(const WorkerRunnerController&) = delete;
  WorkerRunnerController& operator=(const WorkerRunnerController&) = delete;

  WorkerRunnerModel& model() { return *model_; }
  const std::shared_ptr<WorkerRunnerModel>& sharedModel() const { return model_; }

  // Shows an exception's message as a toast; unset, nothing is shown.
  void setShowToast(std::function<void(const std::string&)> showToast) {
    showToast_ = std::move(showToast);
  }

  // The start control's action. Ignored while a run is asked for or busy: one press, one run,
  // whatever the timing of the event bus.
  void _ON_Process(FormParametersProvider& form, QueueProvider& queue);

  // True from the moment a run is asked for until it has ended and its `.log` is written.
  bool running() const { return running_; }
  // Told at once whenever running() changes.
  void setOnRunningChanged(std::function<void()> changed) { runningChanged_ = std::move(changed); }

  // "--" below 1 ms, else h:mm:ss.uuuuuu.
  static std::string _getFormattedDuration(std::int64_t milliseconds);

 private:
  struct Run;
  void _ON_Event(const WorkerMessage& message);
  void _ON_Exception(const ExceptionEvent& event);
  void _ON_Error(const std::shared_ptr<Run>& run, std::exception_ptr error);
  void _ON_Success(const std::shared_ptr<Run>& run, FormParametersProvider& form,
                   QueueProvider& queue);
  // The end of a run that the closing window left busy: waits for the job, then logs its end.
  void finishOnClose(const std::shared_ptr<Run>& run);
  // The closing lines of a run: its ready line, the summary of what it logged, or its abort.
  void sendReadyLines(Run& run);
  RunOutcome sendSummary(Run& run);
  void sendAbortLines(Run& run);
  // Writes the run's `.log` from the store; a failure is the user's file problem.
  vx::Future<void> writeLog(const Run& run);
  // Delivers what the run has sent so far into the log store, in order.
  void flushToStore(Run& run);
  void complete(const std::shared_ptr<Run>& run);
  void setRunning(bool running);

  VXContext context_;
  std::shared_ptr<WorkerRunnerModel> model_;
  std::shared_ptr<RunnerEventBus> bus_;
  WorkerMessageDecoder decoder_;
  std::function<void(const std::string&)> showToast_;
  std::function<void()> runningChanged_;
  bool running_ = false;
  bool closing_ = false;
  // The run under way, from its start until it completes.
  std::shared_ptr<Run> current_;
  RunnerEventBus::SubscriptionId exceptionSubscription_ = 0;
  RunnerEventBus::SubscriptionId clearSubscription_ = 0;
  // Runs answered after this controller is gone do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
