#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "pkg_core/async/scheduler.hpp"

namespace vx {

// A one-shot timer on this thread's scheduler. Destroying or cancelling it before it fires means
// the callback never runs, so a callback never outlives the object that owns the timer.
class Timer {
 public:
  Timer(std::chrono::milliseconds delay, std::function<void()> callback);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void cancel();
  bool isActive() const { return *active_; }

 private:
  Scheduler* scheduler_;
  Scheduler::TimerId id_;
  std::shared_ptr<bool> active_;
};

}  // namespace vx
