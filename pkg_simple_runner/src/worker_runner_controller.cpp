#include "pkg_simple_runner/worker_runner_controller.hpp"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

void runLater(unsigned priority, unsigned delayMs, std::function<void()> task) {
  auto* boxed = new std::function<void()>(std::move(task));
  auto call = [](gpointer data) -> gboolean {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
  };
  auto drop = [](gpointer data) { delete static_cast<std::function<void()>*>(data); };
  if (delayMs == 0) {
    g_idle_add_full(static_cast<int>(priority), call, boxed, drop);
  } else {
    g_timeout_add_full(G_PRIORITY_DEFAULT, delayMs, call, boxed, drop);
  }
}

}  // namespace

struct WorkerRunnerController::Run {
  std::unique_ptr<ReplyPort> port;
  const SimpleRunnerText* texts = nullptr;
  std::chrono::steady_clock::time_point started;
  bool completed = false;
};

WorkerRunnerController::WorkerRunnerController(VXContext context)
    : context_(std::move(context)),
      model_(std::make_shared<WorkerRunnerModel>(*VXProvider::of<VXBuildVersion>(context_))),
      bus_(VXProvider::of<RunnerEventBus>(context_)),
      decoder_(WorkerMessageDecoder::Sinks{
                   [this](VXLogInfo entry) { model_->addLogInfo(entry); },
                   [this] { model_->clear(); },
                   [this](RunnerEvent event) { bus_->fire(std::move(event)); },
               },
               *model_->crumbs(),
               [this]() -> const SimpleRunnerText& { return SimpleRunnerText::of(context_); }) {
  exceptionSubscription_ =
      bus_->on<ExceptionEvent>([this](const ExceptionEvent& e) { _ON_Exception(e); });
  clearSubscription_ = bus_->on<ClearEvent>([this](const ClearEvent&) { model_->clear(); });
}

WorkerRunnerController::~WorkerRunnerController() {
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
  std::weak_ptr<bool> alive = alive_;
  run->port = std::make_unique<ReplyPort>([this, alive](const WorkerMessage& message) {
    auto token = alive.lock();
    if (token && *token) _ON_Event(message);
  });
  release.armed = false;
  try {
    // A form state that cannot be saved ends the run before it starts, in the log panel.
    form.doWriteToGuiJson();
    const SendPort port = run->port->sendPort();
    auto worker = VXProvider::of<Worker>(context_);
    std::shared_ptr<const WorkerParameters> parameters =
        worker->parametersCallback(context_, form, WorkerParameters(port, *run->texts));

    if (auto file = form.file()) {
      std::error_code ignored;
      std::filesystem::remove(std::filesystem::path(*file).replace_extension("log"), ignored);
    }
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
        WorkerThread::shared().post([job, parameters] { job(parameters); },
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
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - run->started)
                           .count();
  const SendPort port = run->port->sendPort();
  const SimpleRunnerText& texts = *run->texts;
  port.send(std::string("."));
  port.send(texts.readyElapsed(_getFormattedDuration(elapsed)));
  SendPortExtension::sendBreadCrumb(port, texts.ready());

  // The lines above reach the store in microtasks; the summary looks at the store after them.
  std::weak_ptr<bool> alive = alive_;
  runLater(G_PRIORITY_DEFAULT_IDLE, 0, [this, alive, run, &form, &queue] {
    auto token = alive.lock();
    if (!token || !*token) return;
    const SendPort port = run->port->sendPort();
    const SimpleRunnerText& texts = *run->texts;
    auto& store = *model_->store();
    if (store.hasErrors() || store.hasWarnings()) port.send(std::string("."));
    queue.setErrors(form, store.errors());
    queue.setWarnings(form, store.warnings());
    if (store.hasErrors()) {
      SendPortExtension::sendError(port, texts.completedWithErrors(), {.bold = true});
    } else if (store.hasWarnings()) {
      SendPortExtension::sendWarning(port, texts.completedWithWarnings());
    }
    // The ready notice says how the run ended, as the summary line does.
    bus_->fire(ReadyEvent{store.hasErrors()     ? RunOutcome::errors
                          : store.hasWarnings() ? RunOutcome::warnings
                                                : RunOutcome::ok});
    if (auto file = form.file()) {
      const auto logFile = std::filesystem::path(*file).replace_extension("log");
      runLater(G_PRIORITY_DEFAULT_IDLE, 0, [this, alive, logFile] {
        auto t = alive.lock();
        if (!t || !*t) return;
        // A log that cannot be written is the user's to see; the panel still holds the run.
        model_->store()->writeToFile(logFile).catchError([logFile](std::exception_ptr error) {
          reportUserFileProblem(UserFileTask::writeRunLog, logFile, error);
        });
      });
    }
    complete(run);
  });
}

void WorkerRunnerController::_ON_Error(const std::shared_ptr<Run>& run, std::exception_ptr error) {
  bus_->fire(ReadyEvent{RunOutcome::aborted});
  const SendPort port = run->port->sendPort();
  SendPortExtension::sendException(port, error);
  // The exception's own lines are shown by a bus listener; the closing lines follow them.
  std::weak_ptr<bool> alive = alive_;
  runLater(G_PRIORITY_DEFAULT, 0, [this, alive, run] {
    auto token = alive.lock();
    if (!token || !*token) return;
    const SendPort port = run->port->sendPort();
    const SimpleRunnerText& texts = *run->texts;
    SendPortExtension::sendBreadCrumb(port, texts.error());
    port.send(std::string("."));
    SendPortExtension::sendError(port, texts.error());
    SendPortExtension::sendError(port, texts.aborted());
    complete(run);
  });
}

void WorkerRunnerController::complete(const std::shared_ptr<Run>& run) {
  if (run->completed) return;
  run->completed = true;
  // Late messages of the run are still shown for a while; then its port closes.
  runLater(G_PRIORITY_DEFAULT, kPortGraceSeconds * 1000, [run] { run->port->close(); });
  // Queued behind the tasks the run's end has scheduled (the `.log` write among them), so that
  // the next run cannot delete or clear what this one is still writing.
  std::weak_ptr<bool> alive = alive_;
  runLater(G_PRIORITY_DEFAULT_IDLE, 0, [this, alive] {
    auto token = alive.lock();
    if (token && *token) setRunning(false);
  });
}

void WorkerRunnerController::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (runningChanged_) runningChanged_();
}
