#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace vx {

// Where timers come from: the GLib main loop of the thread, or a fake clock in tests.
class Scheduler {
 public:
  using TimerId = std::uint64_t;
  virtual ~Scheduler() = default;

  virtual std::chrono::milliseconds now() const = 0;
  // Runs `callback` once after `delay`; the id stays valid until it has run or was cancelled.
  virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
  // Cancels a timer that has not run yet; unknown or spent ids are ignored.
  virtual void cancel(TimerId id) = 0;

  // This thread's scheduler: the one installed by ScopedScheduler, else the GLib one.
  static Scheduler& current();
};

// Installs a scheduler for this thread while it lives (tests install a FakeScheduler).
class ScopedScheduler {
 public:
  explicit ScopedScheduler(Scheduler& scheduler);
  ~ScopedScheduler();
  ScopedScheduler(const ScopedScheduler&) = delete;
  ScopedScheduler& operator=(const ScopedScheduler&) = delete;

 private:
  Scheduler* previous_;
};

}  // namespace vx
