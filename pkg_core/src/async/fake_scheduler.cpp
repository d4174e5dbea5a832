/*
 * Keeps timers in a map ordered by due time and then by id, and runs them only while advance()
 * moves the clock, so the caller decides when time passes.
 */
#include "pkg_core/async/fake_scheduler.hpp"

#include "pkg_core/async/microtask.hpp"

namespace vx {

FakeScheduler::~FakeScheduler() {
  // Dropping a callback may destroy a Timer that cancels itself here: let it find nothing.
  auto doomed = std::move(timers_);
  timers_.clear();
}

Scheduler::TimerId FakeScheduler::schedule(std::chrono::milliseconds delay,
                                           std::function<void()> callback) {
  TimerId id = next_++;
  if (delay.count() < 0) delay = std::chrono::milliseconds(0);
  timers_.emplace(std::make_pair(now_ + delay, id), std::move(callback));
  return id;
}

void FakeScheduler::cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

void FakeScheduler::advance(std::chrono::milliseconds by) {
  const std::chrono::milliseconds target = now_ + by;
  drainMicrotasks();
  // The map is read afresh each round, so timers added by callbacks also run when due by the
  // target: advancing 100 ms fires a timer that re-arms itself every 30 ms at 30, 60 and 90.
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto it = timers_.begin();
    now_ = it->first.first;
    std::function<void()> callback = std::move(it->second);
    timers_.erase(it);
    try {
      callback();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
    drainMicrotasks();
  }
  now_ = target;
}

void FakeScheduler::flush() { drainMicrotasks(); }

}  // namespace vx
