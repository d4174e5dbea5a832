/*
 * Runs each timer as a GLib timeout source on the calling thread's default context, so callbacks
 * fire from that context's main loop. schedule() records an Entry in live_; whichever of cancel(),
 * onTimeout() and the destructor comes first removes it, drops its source reference and deletes
 * it.
 */
#include "pkg_core/async/glib_scheduler.hpp"

#include <glib.h>

#include "pkg_core/async/microtask.hpp"

namespace vx {

struct GlibScheduler::Entry {
  GlibScheduler* owner;
  TimerId id;
  GSource* source;
  std::function<void()> callback;
};

GlibScheduler::~GlibScheduler() {
  // Dropping a callback may destroy a Timer that cancels itself here: let it find nothing.
  auto doomed = std::move(live_);
  live_.clear();
  for (auto& [id, entry] : doomed) {
    g_source_destroy(entry->source);
    g_source_unref(entry->source);
    delete entry;
  }
}

std::chrono::milliseconds GlibScheduler::now() const {
  return std::chrono::milliseconds(g_get_monotonic_time() / 1000);
}

Scheduler::TimerId GlibScheduler::schedule(std::chrono::milliseconds delay,
                                           std::function<void()> callback) {
  auto* entry = new Entry{this, next_++, nullptr, std::move(callback)};
  entry->source = g_timeout_source_new(static_cast<guint>(delay.count() < 0 ? 0 : delay.count()));
  g_source_set_callback(entry->source, reinterpret_cast<GSourceFunc>(&GlibScheduler::onTimeout),
                        entry, nullptr);
  GMainContext* context = g_main_context_ref_thread_default();
  g_source_attach(entry->source, context);
  g_main_context_unref(context);
  live_[entry->id] = entry;
  return entry->id;
}

void GlibScheduler::cancel(TimerId id) {
  auto it = live_.find(id);
  if (it == live_.end()) return;
  Entry* entry = it->second;
  live_.erase(it);
  g_source_destroy(entry->source);
  g_source_unref(entry->source);
  delete entry;
}

int GlibScheduler::onTimeout(void* data) {
  auto* entry = static_cast<Entry*>(data);
  // The callback is moved out and the entry freed before the call, so a callback that cancels its
  // own id finds nothing in live_ and cannot free the entry twice.
  std::function<void()> callback = std::move(entry->callback);
  entry->owner->live_.erase(entry->id);
  g_source_unref(entry->source);
  delete entry;
  // An exception must not unwind through GLib's C frames, so it is reported here.
  try {
    callback();
  } catch (...) {
    reportUncaughtError(std::current_exception());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace vx
