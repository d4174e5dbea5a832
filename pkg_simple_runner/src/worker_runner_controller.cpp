#include "pkg_simple_runner/worker_runner_controller.hpp"

#include <gdk/gdk.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "pkg_core/async/future.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_core_ui/vx_user_file_problem.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/reply_port.hpp"
#include "pkg_simple_runner/send_port_extension.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/worker.hpp"
#include "pkg_simple_runner/worker_thread.hpp"
#include "pkg_state_management/future_wrapper.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

// How long a finished run's port still takes late messages.
constexpr unsigned kPortGraceSeconds = 5;

// At the default priority, above GDK's frame and redraw sources: what a user waits for at a run's
// end is never held back by a display that is slow to draw.
void runLater(unsigned delayMs, std::function<void()> task) {
  auto* boxed = new std::function<void()>(std::move(task));
  auto call = [](gpointer data) -> gboolean {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
  };
  auto drop = [](gpointer data) { delete static_cast<std::function<void()>*>(data); };
  if (delayMs == 0) {
    g_idle_add_full(G_PRIORITY_DEFAULT, call, boxed, drop);
  } else {
    g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, call, boxed, drop);
  }
}

}  // namespace

struct WorkerRunnerController::Run {
  std::unique_ptr<ReplyPort> port;
  const SimpleRunnerText* texts = nullptr;
  std::optional<std::filesystem::path> logFile;
  std::chrono::steady_clock::time_point started;
  // Set once the job is on the worker; what it threw, written there before the worker is idle.
  bool posted = false;
  std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
  // The job's outcome has arrived; the closing step (summary, notice, `.log`) has run.
  bool answered = false;
  bool ended = false;
  bool completed = false;
};

WorkerRunnerController::WorkerRunnerController(VXContext context)
    : context_(std::move(context)),
      model_(std::make_shared<WorkerRunnerModel>(*VXProvider::of<VXBuildVersion>(context_))),
      bus_(VXProvider::of<RunnerEventBus>(context_)),
      decoder_(WorkerMessageDecoder::Sinks{
                   [this](VXLogInfo entry) { model_->addLogInfo(entry); },
                   [this] { model_->clear(); },
                   [this](RunnerEvent event) {
                     // The page is going: of the run's events only its errors' lines remain.
                     if (closing_) {
                       if (const auto* e = std::get_if<ExceptionEvent>(&event)) _ON_Exception(*e);
                       return;
                     }
                     bus_->fire(std::move(event));
                   },
               },
               *model_->crumbs(),
               [this]() -> const SimpleRunnerText& { return SimpleRunnerText::of(context_); }) {
  exceptionSubscription_ =
      bus_->on<ExceptionEvent>([this](const ExceptionEvent& e) { _ON_Exception(e); });
  clearSubscription_ = bus_->on<ClearEvent>([this](const ClearEvent&) { model_->clear(); });
}

WorkerRunnerController::~WorkerRunnerController() {
  if (current_ && current_->posted && !current_->completed) finishOnClose(current_);
  current_.reset();
  *alive_ = false;
  bus_->cancel(exceptionSubscription_);
  bus_->cancel(clearSubscription_);
}

std::string WorkerRunnerController::_getFormattedDuration(std::int64_t milliseconds) {
  if (milliseconds < 1) return "--";
  const std::int64_t micros = milliseconds * 1000;
  const std::int64_t seconds = micros / 1000000;
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%06lld",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60), static_cast<long long>(micros % 1000000));
  return text;
}

void WorkerRunnerController::_ON_Event(const WorkerMessage& message) { decoder_.onEvent(message); }

void WorkerRunnerController::_ON_Exception(const ExceptionEvent& event) {
  for (const auto& entry : WorkerMessageDecoder::exceptionEntries(event)) model_->addLogInfo(entry);
  if (event.error && showToast_) showToast_(event.message);
}

void WorkerRunnerController::_ON_Process(FormParametersProvider& form, QueueProvider& queue) {
  // The busy state reaches the page only through the bus, later: a second press in between
  // (a double-click, Enter held down) must not start a second run on the same files.
  if (running_) return;
  setRunning(true);
  // Until the run below takes over (its end clears the flag), any way out clears it here.
  struct Release {
    WorkerRunnerController* self;
    bool armed = true;
    ~Release() {
      if (armed) self->setRunning(false);
    }
  } release{this};
  form.notifyListeners();
  if (!form.doValidate(context_)) return;

  auto run = std::make_shared<Run>();
  run->texts = &SimpleRunnerText::of(context_);
  if (auto file = form.file()) run->logFile = std::filesystem::path(*file).replace_extension("log");
  std::weak_ptr<bool> alive = alive_;
  run->port = std::make_unique<ReplyPort>([this, alive](const WorkerMessage& message) {
    auto token = alive.lock();
    if (token && *token) _ON_Event(message);
  });
  // A form state that cannot be saved: the run does not start, and the user is told why and
  // what to do, in the page's language.
  try {
    form.doWriteToGuiJson();
  } catch (...) {
    reportUserFileProblem(UserFileTask::saveForm, form.guiFile().value_or(std::filesystem::path()),
                          std::current_exception());
    return;
  }
  release.armed = false;
  try {
    const SendPort port = run->port->sendPort();
    auto worker = VXProvider::of<Worker>(context_);
    std::shared_ptr<const WorkerParameters> parameters =
        worker->parametersCallback(context_, form, WorkerParameters(port, *run->texts));

    if (run->logFile) {
      std::error_code ignored;
      std::filesystem::remove(*run->logFile, ignored);
    }
    current_ = run;
    bus_->fire(BusyEvent{});
    bus_->fire(ClearEvent{});

    // Queued behind the two events, so the panel is cleared before the header line arrives.
    const std::string header = model_->logHeader();
    auto job = worker->workerCallback;
    futureWrapper([this, alive, run, port, header, job, parameters, &form, &queue] {
      auto token = alive.lock();
      if (!token || !*token) return;
      try {
        port.send(header);
        port.send(std::string("."));
        SendPortExtension::sendBreadCrumb(port, "Start");
        port.send(std::string("Start"));
        port.send(std::string("."));
        run->started = std::chrono::steady_clock::now();
        run->posted = true;
        WorkerThread::shared().post(
            [job, parameters, failure = run->failure] {
              try {
                job(parameters);
              } catch (...) {
                *failure = std::current_exception();
                throw;
              }
            },
            [this, alive, run, &form, &queue](std::exception_ptr error) {
              auto t = alive.lock();
              if (!t || !*t) return;
              if (error) {
                _ON_Error(run, error);
              } else {
                _ON_Success(run, form, queue);
              }
            });
      } catch (...) {
        _ON_Error(run, std::current_exception());
      }
    });
  } catch (...) {
    _ON_Error(run, std::current_exception());
  }
}

void WorkerRunnerController::_ON_Success(const std::shared_ptr<Run>& run,
                                         FormParametersProvider& form, QueueProvider& queue) {
  run->answered = true;
  sendReadyLines(*run);
  std::weak_ptr<bool> alive = alive_;
  runLater(0, [this, alive, run, &form, &queue] {
    auto token = alive.lock();
    if (!token || !*token) return;
    run->ended = true;
    const RunOutcome outcome = sendSummary(*run);
    auto& store = *model_->store();
    queue.setErrors(form, store.errors());
    queue.setWarnings(form, store.warnings());
    // The ready notice says how the run ended, as the summary line does; the page has it before
    // the `.log` is written.
    bus_->fire(ReadyEvent{outcome});
    vx::drainMicrotasks();
    // The run ends once its log is written: the next run cannot delete or clear it before.
    writeLog(*run).whenComplete([this, alive, run] {
      auto t = alive.lock();
      if (t && *t) complete(run);
    });
  });
}

void WorkerRunnerController::_ON_Error(const std::shared_ptr<Run>& run, std::exception_ptr error) {
  run->answered = true;
  SendPortExtension::sendException(run->port->sendPort(), error);
  // The exception's own lines are shown by a bus listener; the closing lines follow them.
  std::weak_ptr<bool> alive = alive_;
  runLater(0, [this, alive, run] {
    auto token = alive.lock();
    if (!token || !*token) return;
    run->ended = true;
    flushToStore(*run);
    sendAbortLines(*run);
    flushToStore(*run);
    bus_->fire(ReadyEvent{RunOutcome::aborted});
    vx::drainMicrotasks();
    complete(run);
  });
}

void WorkerRunnerController::finishOnClose(const std::shared_ptr<Run>& run) {
  // The window closed while a run was busy. The job goes on to its end, each output renamed into
  // place only when complete; the process waits for it here, before it exits, so that nothing is
  // cut off by the exit, and the run's log is written as at any end. The window is gone first.
  if (run->ended) return;
  closing_ = true;
  showToast_ = nullptr;
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  WorkerThread::shared().waitUntilIdle();
  flushToStore(*run);
  if (*run->failure) {
    if (!run->answered) SendPortExtension::sendException(run->port->sendPort(), *run->failure);
    flushToStore(*run);
    sendAbortLines(*run);
    flushToStore(*run);
  } else {
    if (!run->answered) sendReadyLines(*run);
    sendSummary(*run);
    writeLog(*run);
  }
  run->completed = true;
  run->port->close();
}

void WorkerRunnerController::sendReadyLines(Run& run) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - run.started)
                           .count();
  const SendPort port = run.port->sendPort();
  const SimpleRunnerText& texts = *run.texts;
  port.send(std::string("."));
  port.send(texts.readyElapsed(_getFormattedDuration(elapsed)));
  SendPortExtension::sendBreadCrumb(port, texts.ready());
}

RunOutcome WorkerRunnerController::sendSummary(Run& run) {
  // The summary looks at the store with every line of the run in it.
  flushToStore(run);
  const SendPort port = run.port->sendPort();
  const SimpleRunnerText& texts = *run.texts;
  const auto& store = *model_->store();
  if (store.hasErrors() || store.hasWarnings()) port.send(std::string("."));
  const RunOutcome outcome = store.hasErrors()     ? RunOutcome::errors
                             : store.hasWarnings() ? RunOutcome::warnings
                                                   : RunOutcome::ok;
  if (outcome == RunOutcome::errors) {
    SendPortExtension::sendError(port, texts.completedWithErrors(), {.bold = true});
  } else if (outcome == RunOutcome::warnings) {
    SendPortExtension::sendWarning(port, texts.completedWithWarnings());
  }
  // What follows (the `.log`) holds the summary lines too.
  flushToStore(run);
  return outcome;
}

void WorkerRunnerController::sendAbortLines(Run& run) {
  const SendPort port = run.port->sendPort();
  const SimpleRunnerText& texts = *run.texts;
  SendPortExtension::sendBreadCrumb(port, texts.error());
  port.send(std::string("."));
  SendPortExtension::sendError(port, texts.error());
  SendPortExtension::sendError(port, texts.aborted());
}

vx::Future<void> WorkerRunnerController::writeLog(const Run& run) {
  if (!run.logFile) return vx::Future<void>::value();
  const std::filesystem::path logFile = *run.logFile;
  vx::Future<void> written = vx::Future<void>::value();
  try {
    written = model_->store()->writeToFile(logFile);
  } catch (...) {
    written = vx::Future<void>::error(std::current_exception());
  }
  return written.catchError([logFile](std::exception_ptr error) {
    // A log that cannot be written is the user's to see; the panel still holds the run.
    reportUserFileProblem(UserFileTask::writeRunLog, logFile, error);
  });
}

void WorkerRunnerController::flushToStore(Run& run) {
  // The port's messages become log entries through bus listeners and store actions, each a
  // microtask: handled here in their order, so the next step sees them all.
  run.port->drain();
  vx::drainMicrotasks();
}

void WorkerRunnerController::complete(const std::shared_ptr<Run>& run) {
  if (run->completed) return;
  run->completed = true;
  if (current_ == run) current_.reset();
  // Late messages of the run are still shown for a while; then its port closes.
  runLater(kPortGraceSeconds * 1000, [run] { run->port->close(); });
  setRunning(false);
}

void WorkerRunnerController::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (runningChanged_) runningChanged_();
}
