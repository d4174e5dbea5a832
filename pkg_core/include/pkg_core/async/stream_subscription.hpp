#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "pkg_core/async/microtask.hpp"

namespace vx {

template <class T>
struct StreamHandlers {
  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;  // without one, errors are reported as uncaught
  std::function<void()> onDone;
  bool cancelOnError = false;
};

namespace detail {

// One listening of a stream: the listener's handlers, its pause buffer and the hooks back to the
// source. Sources deliver through emit*(); the listener steers through pause/resume/cancel.
// Hooks and handlers are dropped when the subscription ends, which breaks the reference cycles
// between a source and its listeners.
template <class T>
class SubscriptionState : public std::enable_shared_from_this<SubscriptionState<T>> {
 public:
  explicit SubscriptionState(StreamHandlers<T> handlers) : handlers_(std::move(handlers)) {}

  std::function<void()> onPause;
  std::function<void()> onResume;
  std::function<void()> onCancel;

  bool isClosed() const { return canceled_ || finished_; }
  bool isPaused() const { return pauseCount_ > 0; }

  void emitData(const T& value) {
    if (isClosed()) return;
    if (isPaused()) {
      buffer_.push_back([value](SubscriptionState& s) { s.deliverData(value); });
      return;
    }
    deliverData(value);
  }
  void emitError(std::exception_ptr error) {
    if (isClosed()) return;
    if (isPaused()) {
      buffer_.push_back([error](SubscriptionState& s) { s.deliverError(error); });
      return;
    }
    deliverError(error);
  }
  void emitDone() {
    if (isClosed()) return;
    if (isPaused()) {
      buffer_.push_back([](SubscriptionState& s) { s.deliverDone(); });
      return;
    }
    deliverDone();
  }

  void pause() {
    if (isClosed()) return;
    if (pauseCount_++ == 0 && onPause) onPause();
  }
  void resume() {
    if (isClosed() || pauseCount_ == 0) return;
    if (--pauseCount_ > 0) return;
    auto self = this->shared_from_this();
    while (!buffer_.empty() && !isPaused() && !isClosed()) {
      auto event = std::move(buffer_.front());
      buffer_.pop_front();
      event(*this);
    }
    if (!isPaused() && !isClosed() && onResume) onResume();
  }
  void cancel() {
    if (isClosed()) return;
    canceled_ = true;
    auto self = this->shared_from_this();
    buffer_.clear();
    std::function<void()> hook = std::move(onCancel);
    release();
    if (hook) hook();
  }

 private:
  void deliverData(const T& value) {
    auto self = this->shared_from_this();
    if (handlers_.onData) handlers_.onData(value);
  }
  void deliverError(std::exception_ptr error) {
    auto self = this->shared_from_this();
    auto onError = handlers_.onError;
    if (handlers_.cancelOnError) cancel();
    if (onError) {
      onError(error);
    } else {
      reportUncaughtError(error);
    }
  }
  void deliverDone() {
    auto self = this->shared_from_this();
    finished_ = true;
    auto onDone = std::move(handlers_.onDone);
    release();
    if (onDone) onDone();
  }
  void release() {
    handlers_ = {};
    onPause = nullptr;
    onResume = nullptr;
    onCancel = nullptr;
  }

  StreamHandlers<T> handlers_;
  std::deque<std::function<void(SubscriptionState&)>> buffer_;
  int pauseCount_ = 0;
  bool canceled_ = false;
  bool finished_ = false;
};

}  // namespace detail

// The listener's handle on one listening of a stream.
template <class T>
class StreamSubscription {
 public:
  StreamSubscription() = default;
  explicit StreamSubscription(std::shared_ptr<detail::SubscriptionState<T>> state)
      : state_(std::move(state)) {}

  void pause() {
    if (state_) state_->pause();
  }
  void resume() {
    if (state_) state_->resume();
  }
  void cancel() {
    if (state_) state_->cancel();
  }
  bool isPaused() const { return state_ && state_->isPaused(); }
  bool isClosed() const { return !state_ || state_->isClosed(); }

  // A handle that does not keep the subscription alive: for listeners whose own state the
  // subscription owns, so that the two do not keep each other alive once the source is gone.
  std::weak_ptr<detail::SubscriptionState<T>> weak() const { return state_; }

 private:
  std::shared_ptr<detail::SubscriptionState<T>> state_;
};

}  // namespace vx
