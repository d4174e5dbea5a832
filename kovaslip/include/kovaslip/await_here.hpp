#pragma once

#include <chrono>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/async/future.hpp"
#include "pkg_core/async/microtask.hpp"

// The worker thread has no event loop of its own: a manual clock, installed on this thread for the
// whole step, drives an asynchronous step (timers included) to its end.
template <class T>
decltype(auto) awaitHere(vx::FakeScheduler& clock, const vx::Future<T>& future) {
  while (!future.isCompleted()) {
    vx::drainMicrotasks();
    if (!future.isCompleted()) clock.advance(std::chrono::milliseconds(1));
  }
  return future.get();
}
