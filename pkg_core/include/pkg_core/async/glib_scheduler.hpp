#pragma once

#include <map>

#include "pkg_core/async/scheduler.hpp"

namespace vx {

// Timers as GLib timeout sources on the thread's default main context.
class GlibScheduler : public Scheduler {
 public:
  ~GlibScheduler() override;

  std::chrono::milliseconds now() const override;
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;

 private:
  struct Entry;
  static int onTimeout(void* data);
  std::map<TimerId, Entry*> live_;
  TimerId next_ = 1;
};

}  // namespace vx
