/*
 * Wraps one scheduled callback. The shared flag is cleared before the callback runs, so a callback
 * may destroy its own Timer and cancel() then does nothing.
 */
#include "pkg_core/async/timer.hpp"

namespace vx {

Timer::Timer(std::chrono::milliseconds delay, std::function<void()> callback)
    : scheduler_(&Scheduler::current()), active_(std::make_shared<bool>(true)) {
  id_ = scheduler_->schedule(delay, [active = active_, callback = std::move(callback)] {
    if (!*active) return;
    *active = false;
    callback();
  });
}

Timer::~Timer() { cancel(); }

void Timer::cancel() {
  if (!*active_) return;
  *active_ = false;
  scheduler_->cancel(id_);
}

}  // namespace vx
