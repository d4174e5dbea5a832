#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "pkg_core/async/microtask.hpp"
#include "pkg_core/vx_exception.hpp"

namespace vx {

template <class T>
class Future;
template <class T>
class Completer;

namespace detail {

template <class T>
using FutureStored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct FutureState {
  std::optional<FutureStored<T>> value;
  std::exception_ptr error;
  bool done = false;
  // Someone listened (then, catchError, whenComplete, pipeTo) or read the outcome.
  bool observed = false;
  std::vector<Microtask> callbacks;

  FutureState() = default;
  FutureState(const FutureState&) = delete;
  FutureState& operator=(const FutureState&) = delete;

  // An error that no one can observe any more is an unhandled one: it goes to the thread's
  // uncaught-error handler, once, when the last future and completer of it are gone.
  ~FutureState() {
    if (done && error && !observed) reportUnobservedError(error);
  }

  void settle() {
    done = true;
    std::vector<Microtask> pending = std::move(callbacks);
    callbacks.clear();
    for (Microtask& callback : pending) scheduleMicrotask(std::move(callback));
  }

  // A continuation always runs as a microtask, also when the future is already complete.
  void whenDone(Microtask callback) {
    observed = true;
    if (done) {
      scheduleMicrotask(std::move(callback));
    } else {
      callbacks.push_back(std::move(callback));
    }
  }
};

template <class R>
struct FutureTraits {
  static constexpr bool isFuture = false;
  using value_type = R;
};
template <class U>
struct FutureTraits<Future<U>> {
  static constexpr bool isFuture = true;
  using value_type = U;
};

template <class T, class F>
decltype(auto) callWithValue(F& f, const FutureState<T>& state) {
  if constexpr (std::is_void_v<T>) {
    return f();
  } else {
    return f(*state.value);
  }
}

template <class T, class F>
struct ContinuationResult {
  using type = std::invoke_result_t<F&, const T&>;
};
template <class F>
struct ContinuationResult<void, F> {
  using type = std::invoke_result_t<F&>;
};

}  // namespace detail

// A value or an error that arrives later on the same thread. Continuations run as microtasks of
// the thread that completes the future; a future never crosses threads.
template <class T>
class Future {
 public:
  using value_type = T;

  static Future value() requires std::is_void_v<T> {
    Completer<T> c;
    c.complete();
    return c.future();
  }
  template <class U = T>
  requires(!std::is_void_v<T>) static Future value(U&& v) {
    Completer<T> c;
    c.complete(std::forward<U>(v));
    return c.future();
  }
  static Future error(std::exception_ptr e) {
    Completer<T> c;
    c.completeError(std::move(e));
    return c.future();
  }

  bool isCompleted() const { return state_->done; }
  // Reading the error (or finding one) counts as handling it.
  bool hasError() const {
    const bool failed = state_->done && state_->error != nullptr;
    if (failed) state_->observed = true;
    return failed;
  }
  std::exception_ptr error() const {
    state_->observed = true;
    return state_->error;
  }

  // The result of a completed future; rethrows its error. Reading an open future is a
  // programming error.
  decltype(auto) get() const {
    if (!state_->done) throw vx::StateError("Future is not completed yet");
    state_->observed = true;
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // f gets the value (nothing for Future<void>) and may return a plain value or a future.
  // Errors skip f and reach the returned future; what f throws does too.
  template <class F>
  auto then(F f) const {
    using R = typename detail::ContinuationResult<T, F>::type;
    using Traits = detail::FutureTraits<R>;
    using U = typename Traits::value_type;
    Completer<U> next;
    auto state = state_;
    state_->whenDone([state, f = std::move(f), next]() mutable {
      if (state->error) {
        next.completeError(state->error);
        return;
      }
      try {
        if constexpr (Traits::isFuture) {
          detail::callWithValue<T>(f, *state).pipeTo(next);
        } else if constexpr (std::is_void_v<U>) {
          detail::callWithValue<T>(f, *state);
          next.complete();
        } else {
          next.complete(detail::callWithValue<T>(f, *state));
        }
      } catch (...) {
        next.completeError(std::current_exception());
      }
    });
    return next.future();
  }

  // f gets the error and returns a replacement value (nothing for Future<void>); values pass.
  template <class F>
  Future catchError(F f) const {
    Completer<T> next;
    auto state = state_;
    state_->whenDone([state, f = std::move(f), next]() mutable {
      if (!state->error) {
        next.completeFrom(*state);
        return;
      }
      try {
        if constexpr (std::is_void_v<T>) {
          f(state->error);
          next.complete();
        } else {
          next.complete(f(state->error));
        }
      } catch (...) {
        next.completeError(std::current_exception());
      }
    });
    return next.future();
  }

  // f runs on either outcome; the outcome passes on unless f throws.
  template <class F>
  Future whenComplete(F f) const {
    Completer<T> next;
    auto state = state_;
    state_->whenDone([state, f = std::move(f), next]() mutable {
      try {
        f();
      } catch (...) {
        next.completeError(std::current_exception());
        return;
      }
      next.completeFrom(*state);
    });
    return next.future();
  }

  // Completes `target` with this future's outcome.
  void pipeTo(Completer<T> target) const {
    auto state = state_;
    state_->whenDone([state, target]() mutable { target.completeFrom(*state); });
  }

 private:
  friend class Completer<T>;
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::FutureState<T>> state_;
};

// The producing end of a future.
template <class T>
class Completer {
 public:
  Completer() : state_(std::make_shared<detail::FutureState<T>>()) {}

  Future<T> future() const { return Future<T>(state_); }
  bool isCompleted() const { return state_->done; }

  void complete() requires std::is_void_v<T> {
    checkOpen();
    state_->value.emplace();
    state_->settle();
  }
  template <class U = T>
  requires(!std::is_void_v<T>) void complete(U&& v) {
    checkOpen();
    state_->value.emplace(std::forward<U>(v));
    state_->settle();
  }
  void completeError(std::exception_ptr e) {
    checkOpen();
    state_->error = std::move(e);
    state_->settle();
  }

 private:
  friend class Future<T>;
  void completeFrom(const detail::FutureState<T>& other) {
    checkOpen();
    if (other.error) {
      state_->error = other.error;
    } else {
      state_->value = other.value;
    }
    state_->settle();
  }
  void checkOpen() const {
    if (state_->done) throw vx::StateError("Future already completed");
  }
  std::shared_ptr<detail::FutureState<T>> state_;
};

// Completes when every future has completed: with the first error that occurred when any failed.
inline Future<void> waitAll(const std::vector<Future<void>>& futures) {
  Completer<void> all;
  if (futures.empty()) {
    all.complete();
    return all.future();
  }
  struct Pending {
    std::size_t left;
    std::exception_ptr firstError;
  };
  auto pending = std::make_shared<Pending>(Pending{futures.size(), nullptr});
  for (const Future<void>& future : futures) {
    future
        .catchError([pending](std::exception_ptr e) {
          if (!pending->firstError) pending->firstError = e;
        })
        .then([pending, all]() mutable {
          if (--pending->left > 0) return;
          if (pending->firstError) {
            all.completeError(pending->firstError);
          } else {
            all.complete();
          }
        });
  }
  return all.future();
}

}  // namespace vx
