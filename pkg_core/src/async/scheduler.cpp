/*
 * Answers the thread's current scheduler: the installed one, else a GlibScheduler made on first
 * use. Scopes must end in reverse order, since each restores the pointer it found.
 */
#include "pkg_core/async/scheduler.hpp"

#include "pkg_core/async/glib_scheduler.hpp"

namespace vx {
namespace {

thread_local Scheduler* installed = nullptr;

}  // namespace

Scheduler& Scheduler::current() {
  if (installed != nullptr) return *installed;
  thread_local GlibScheduler glib;
  return glib;
}

ScopedScheduler::ScopedScheduler(Scheduler& scheduler) : previous_(installed) {
  installed = &scheduler;
}

ScopedScheduler::~ScopedScheduler() { installed = previous_; }

}  // namespace vx
