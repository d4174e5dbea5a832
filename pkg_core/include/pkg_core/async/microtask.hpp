#pragma once

#include <exception>
#include <functional>

namespace vx {

using Microtask = std::function<void()>;

// Queues a task on this thread's microtask queue. The queue is drained by one G_PRIORITY_HIGH idle
// source on the thread's default main context, so microtasks run before input, drawing and timers.
void scheduleMicrotask(Microtask task);

// Runs queued microtasks, including those they queue, until the queue is empty. The idle source
// calls it; code that runs its own event steps (the fake scheduler, tests) calls it directly.
void drainMicrotasks();

// Whether this thread has microtasks waiting.
bool hasPendingMicrotasks();

// Receives what a microtask throws (the queue goes on with the next task) and the error of every
// future that failed with no one listening. The default handler writes the error to standard
// error. Per thread; an empty function restores the default.
using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;
void setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(std::exception_ptr error);

namespace detail {
// reportUncaughtError for a future's state going away: never throws, since it runs in a
// destructor, and goes to standard error once the thread's queue is gone.
void reportUnobservedError(std::exception_ptr error) noexcept;
}  // namespace detail

}  // namespace vx
