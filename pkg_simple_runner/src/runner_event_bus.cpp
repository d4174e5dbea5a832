#include "pkg_simple_runner/runner_event_bus.hpp"

#include <algorithm>

#include "pkg_core/async/microtask.hpp"
#include "pkg_state_management/future_wrapper.hpp"

RunnerEventBus::RunnerEventBus() : listeners_(std::make_shared<std::vector<Entry>>()) {}

RunnerEventBus::SubscriptionId RunnerEventBus::subscribe(Listener listener) {
  const SubscriptionId id = nextId_++;
  listeners_->push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void RunnerEventBus::cancel(SubscriptionId id) {
  std::erase_if(*listeners_, [id](const Entry& e) { return e.id == id; });
}

void RunnerEventBus::fire(RunnerEvent event) {
  std::weak_ptr<std::vector<Entry>> weak = listeners_;
  futureWrapper([weak, event = std::move(event)] {
    auto list = weak.lock();
    if (!list) return;
    // A listener may cancel itself or others while the event is delivered.
    std::vector<Entry> snapshot = *list;
    for (const auto& entry : snapshot) {
      const bool live =
          std::any_of(list->begin(), list->end(), [&](const Entry& e) { return e.id == entry.id; });
      if (!live) continue;
      // Every listener gets the event: one that throws is reported, the next still runs.
      try {
        (*entry.listener)(event);
      } catch (...) {
        vx::reportUncaughtError(std::current_exception());
      }
    }
  });
}
