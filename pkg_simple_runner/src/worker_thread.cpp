#include "pkg_simple_runner/worker_thread.hpp"

#include <glib.h>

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

}  // namespace

WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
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
    }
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
  }
}
