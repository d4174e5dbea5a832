#include "pkg_core/async/microtask.hpp"

#include <glib.h>

#include <deque>
#include <iostream>

namespace vx {
namespace {

// Whether this thread's queue exists: futures that die with the thread (in its tasks, or later
// in other thread-local objects) still report their errors, to standard error.
thread_local bool queueAlive = false;

struct MicrotaskQueue {
  std::deque<Microtask> tasks;
  GSource* source = nullptr;
  UncaughtErrorHandler onError;

  MicrotaskQueue() { queueAlive = true; }
  ~MicrotaskQueue() {
    queueAlive = false;
    if (source != nullptr) {
      g_source_destroy(source);
      g_source_unref(source);
    }
  }
};

MicrotaskQueue& queue() {
  thread_local MicrotaskQueue q;
  return q;
}

gboolean onIdle(gpointer owner) {
  MicrotaskQueue& q = queue();
  // A thread without a context of its own (the worker) attaches to the shared default one, whose
  // loop runs on another thread; that thread drains its queue by hand and frees the source itself.
  if (owner != &q) return G_SOURCE_REMOVE;
  g_source_unref(q.source);
  q.source = nullptr;
  drainMicrotasks();
  return G_SOURCE_REMOVE;
}

void ensureSource(MicrotaskQueue& q) {
  if (q.source != nullptr) return;
  q.source = g_idle_source_new();
  g_source_set_priority(q.source, G_PRIORITY_HIGH);
  g_source_set_callback(q.source, onIdle, &q, nullptr);
  GMainContext* context = g_main_context_ref_thread_default();
  g_source_attach(q.source, context);
  g_main_context_unref(context);
}

}  // namespace

void scheduleMicrotask(Microtask task) {
  MicrotaskQueue& q = queue();
  q.tasks.push_back(std::move(task));
  ensureSource(q);
}

void drainMicrotasks() {
  MicrotaskQueue& q = queue();
  while (!q.tasks.empty()) {
    Microtask task = std::move(q.tasks.front());
    q.tasks.pop_front();
    try {
      task();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
}

bool hasPendingMicrotasks() { return !queue().tasks.empty(); }

void setUncaughtErrorHandler(UncaughtErrorHandler handler) { queue().onError = std::move(handler); }

namespace {

void printUncaught(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Uncaught error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Uncaught error\n";
  }
}

}  // namespace

void reportUncaughtError(std::exception_ptr error) {
  MicrotaskQueue& q = queue();
  if (q.onError) {
    q.onError(error);
    return;
  }
  printUncaught(error);
}

namespace detail {

void reportUnobservedError(std::exception_ptr error) noexcept {
  try {
    if (queueAlive) {
      reportUncaughtError(error);
    } else {
      printUncaught(error);
    }
  } catch (...) {
    // The handler itself failed: the console is the last place left.
    try {
      printUncaught(error);
      printUncaught(std::current_exception());
    } catch (...) {
    }
  }
}

}  // namespace detail

}  // namespace vx
