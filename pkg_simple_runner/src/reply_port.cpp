#include "pkg_simple_runner/reply_port.hpp"

#include <glib.h>

namespace {

struct Wake {
  std::weak_ptr<ReplyPort::State> state;
};

void deliver(ReplyPort::State& state) {
  for (auto& message : state.queue->takeAll()) {
    if (!state.open) return;
    if (state.listener) state.listener(message);
  }
}

gboolean onWake(gpointer data) {
  auto* wake = static_cast<Wake*>(data);
  if (auto state = wake->state.lock()) deliver(*state);
  return G_SOURCE_REMOVE;
}

void freeWake(gpointer data) { delete static_cast<Wake*>(data); }

}  // namespace

ReplyPort::ReplyPort(Listener listener, GMainContext* context) : state_(std::make_shared<State>()) {
  GMainContext* target = context ? context : g_main_context_ref_thread_default();
  if (context) g_main_context_ref(target);
  std::weak_ptr<State> weak = state_;
  // The queue outlives this port while a worker holds a SendPort; its wake-up holds only a weak
  // reference, so a late message after the page is gone does nothing.
  auto contextRef = std::shared_ptr<GMainContext>(target, g_main_context_unref);
  state_->queue = std::make_shared<WorkerMessageQueue>([weak, contextRef]() {
    // Always through a source: invoking directly would run the listener on the sending thread
    // whenever the UI thread is between two iterations of its loop.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, onWake, new Wake{weak}, freeWake);
    g_source_attach(source, contextRef.get());
    g_source_unref(source);
  });
  state_->listener = std::move(listener);
}

ReplyPort::~ReplyPort() { close(); }

void ReplyPort::drain() {
  if (state_->open) deliver(*state_);
}

void ReplyPort::close() {
  state_->open = false;
  state_->queue->close();
}
