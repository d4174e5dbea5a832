#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pkg_simple_runner/runner_events.hpp"

// The UI thread's bus of runner events. Delivery is asynchronous: a fired event reaches its
// listeners in the next microtask batch, after the firing code has returned.
class RunnerEventBus {
 public:
  using Listener = std::function<void(const RunnerEvent&)>;
  using SubscriptionId = std::uint64_t;

  RunnerEventBus();

  // Listens to every event of type E.
  template <class E>
  SubscriptionId on(std::function<void(const E&)> listener) {
    return subscribe([listener = std::move(listener)](const RunnerEvent& event) {
      if (const auto* e = std::get_if<E>(&event)) listener(*e);
    });
  }
  SubscriptionId subscribe(Listener listener);
  void cancel(SubscriptionId id);
  void fire(RunnerEvent event);
  // How many listeners are subscribed now.
  std::size_t subscriberCount() const { return listeners_->size(); }

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Listener> listener;
  };
  std::shared_ptr<std::vector<Entry>> listeners_;
  SubscriptionId nextId_ = 1;
};
