#pragma once

#include <map>
#include <utility>

#include "pkg_core/async/scheduler.hpp"

namespace vx {

// A manual clock for tests: time moves only through advance(). Like the event loop, it drains the
// microtask queue before the first timer and after every timer that runs.
class FakeScheduler : public Scheduler {
 public:
  ~FakeScheduler() override;

  std::chrono::milliseconds now() const override { return now_; }
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;

  // Runs every timer due up to now + by, in due order (equal times in scheduling order).
  void advance(std::chrono::milliseconds by);
  // Drains microtasks without moving the clock.
  void flush();
  std::size_t pendingTimers() const { return timers_.size(); }

 private:
  std::chrono::milliseconds now_{0};
  TimerId next_ = 1;
  // Keyed by due time, then by id so that equal times keep their scheduling order.
  std::map<std::pair<std::chrono::milliseconds, TimerId>, std::function<void()>> timers_;
};

}  // namespace vx
