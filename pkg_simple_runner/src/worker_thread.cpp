/*
 * Runs posted jobs one at a time, in posting order, on one background thread and hands each
 * outcome to the main context of the thread that posted it. A request waits in the queue until the
 * loop takes it, runs it and attaches a source that calls its Done. One mutex guards the queue and
 * both flags.
 */
#include "pkg_simple_runner/worker_thread.hpp"

#include <glib.h>

#include <memory>

#include "pkg_core/async/microtask.hpp"

namespace {

struct Answer {
  WorkerThread::Done done;
  std::exception_ptr error;
};

gboolean deliverAnswer(gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  if (answer->done) answer->done(answer->error);
  return G_SOURCE_REMOVE;
}

void freeAnswer(gpointer data) { delete static_cast<Answer*>(data); }

// An error the job left unobserved (a dropped future, a throwing microtask) goes to the
// uncaught-error handler of the thread that posted the job, the UI thread's crash handler.
void forwardUncaughtErrors(GMainContext* home) {
  // The handler needs its own reference, because the loop drops the request's once the answer is
  // attached.
  std::shared_ptr<GMainContext> context(g_main_context_ref(home), g_main_context_unref);
  vx::setUncaughtErrorHandler([context](std::exception_ptr error) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          vx::reportUncaughtError(*static_cast<std::exception_ptr*>(data));
          return G_SOURCE_REMOVE;
        },
        new std::exception_ptr(error),
        [](gpointer data) { delete static_cast<std::exception_ptr*>(data); });
    g_source_attach(source, context.get());
    g_source_unref(source);
  });
}

}  // namespace

WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // A job already running was finished before the join returned; those still queued are dropped
  // without an answer, so their context references end here.
  for (auto& request : requests_) g_main_context_unref(request.context);
}

WorkerThread& WorkerThread::shared() {
  static WorkerThread worker;
  return worker;
}

void WorkerThread::post(Job job, Done done) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({std::move(job), std::move(done), g_main_context_ref_thread_default()});
  }
  wake_.notify_one();
}

void WorkerThread::loop() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
      if (stopping_) return;
      request = std::move(requests_.front());
      requests_.pop_front();
      // Set under the same lock as the pop, so a waiter cannot see an empty queue and take the
      // thread for idle while a job is about to start.
      working_ = true;
    }
    forwardUncaughtErrors(request.context);
    std::exception_ptr error;
    try {
      request.job();
    } catch (...) {
      error = std::current_exception();
    }
    // The job's captures are released here, on the thread that used them.
    request.job = nullptr;
    // Through a source, never invoked directly: the answer must run on the posting thread.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, deliverAnswer, new Answer{std::move(request.done), error},
                          freeAnswer);
    g_source_attach(source, request.context);
    g_source_unref(source);
    g_main_context_unref(request.context);
    {
      std::lock_guard lock(mutex_);
      working_ = false;
    }
    idle_.notify_all();
  }
}

// On a normal return the answers are attached but perhaps not yet delivered: a posting thread that
// waits here runs their Done only once it is back in its main loop. A job must not call this, as
// it would wait for itself.
void WorkerThread::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (requests_.empty() && !working_); });
}
