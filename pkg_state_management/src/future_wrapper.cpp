#include "pkg_state_management/future_wrapper.hpp"

#include <exception>
#include <vector>

#include "pkg_core/async/microtask.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

std::vector<std::function<void()>>& pendingMicrotasks() {
  thread_local std::vector<std::function<void()>> pending;
  return pending;
}

void drain() {
  auto& pending = pendingMicrotasks();
  if (pending.empty()) return;
  std::vector<std::function<void()>> batch = std::move(pending);
  pending.clear();
  for (auto& callback : batch) {
    try {
      callback();
    } catch (...) {
      // A fault of the program: logged, and handed to the thread's uncaught-error handler (the
      // crash report); the batch goes on.
      const std::exception_ptr error = std::current_exception();
      vx::Logger::get("futureWrapper")
          .severe("futureWrapper callback threw", vx::exceptionText(error));
      vx::reportUncaughtError(error);
    }
  }
  // Callbacks queued meanwhile scheduled a drain of their own; whichever runs first takes them.
  if (!pending.empty()) vx::scheduleMicrotask(drain);
}

}  // namespace

void futureWrapper(std::function<void()> callback) {
  auto& pending = pendingMicrotasks();
  pending.push_back(std::move(callback));
  if (pending.size() == 1) vx::scheduleMicrotask(drain);
}
