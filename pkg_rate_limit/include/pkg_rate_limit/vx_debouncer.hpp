#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "pkg_core/async/stream.hpp"
#include "pkg_core/async/timer.hpp"

// Limits how often a stream passes events on. Each listening of the bound stream has its own
// timer and held value. With `maxWait` set, events during a running timer only replace the held
// value; without it they restart the timer. `leading` emits the first event of a burst at once,
// `trailing` emits the last held one when the timer ends.
template <class T>
class VXDebouncer : public vx::StreamTransformer<T, T> {
 public:
  VXDebouncer(std::chrono::milliseconds wait, std::optional<std::chrono::milliseconds> maxWait,
              bool leading, bool trailing)
      : wait_(wait), maxWait_(maxWait), leading_(leading), trailing_(trailing) {}

  std::chrono::milliseconds wait() const { return wait_; }
  std::optional<std::chrono::milliseconds> maxWait() const { return maxWait_; }
  bool leading() const { return leading_; }
  bool trailing() const { return trailing_; }

  vx::Stream<T> bind(vx::Stream<T> input) const override {
    VXDebouncer config = *this;
    return vx::Stream<T>(
        [config, input](vx::StreamHandlers<T> handlers) {
          return config.listenTo(input, std::move(handlers));
        },
        input.isBroadcast());
  }

 private:
  // The state of one listening. The input's handlers and a running timer own it; the output's
  // hooks only refer to it, and it refers to the input subscription weakly, which the input's
  // source owns. Cancelling the output ends both owners.
  struct Listening {
    VXDebouncer config;
    std::shared_ptr<vx::detail::SubscriptionState<T>> out;
    std::weak_ptr<vx::detail::SubscriptionState<T>> in;
    std::unique_ptr<vx::Timer> timer;
    bool isDone = false;
    std::optional<T> held;
    bool hasPending = false;

    explicit Listening(VXDebouncer c) : config(std::move(c)) {}

    void cancelTimers() { timer.reset(); }
    void finish() {
      cancelTimers();
      if (isDone) out->emitDone();
    }
    void startTimer(const std::shared_ptr<Listening>& self) {
      // Held by the timer so that a held value is still emitted after the input has finished.
      timer = std::make_unique<vx::Timer>(config.wait_, [self] { self->afterWait(); });
    }
    void onData(const std::shared_ptr<Listening>& self, const T& value) {
      held = value;
      hasPending = true;
      if (!timer) {
        if (config.leading_) {
          hasPending = false;
          out->emitData(value);
        }
        if (!out->isClosed()) startTimer(self);
      } else if (!config.maxWait_) {
        cancelTimers();
        startTimer(self);
      }
    }
    void afterWait() {
      if (hasPending && config.trailing_) {
        hasPending = false;
        out->emitData(*held);
      }
      hasPending = false;
      cancelTimers();
      if (isDone) out->emitDone();
    }
    void onError(std::exception_ptr error, bool cancelOnError) {
      if (cancelOnError) cancelTimers();
      out->emitError(error);
    }
    void onDone() {
      isDone = true;
      if (!timer) finish();
    }
  };

  vx::StreamSubscription<T> listenTo(const vx::Stream<T>& input,
                                     vx::StreamHandlers<T> handlers) const {
    const bool cancelOnError = handlers.cancelOnError;
    auto out = std::make_shared<vx::detail::SubscriptionState<T>>(std::move(handlers));
    auto state = std::make_shared<Listening>(*this);
    state->out = out;
    std::weak_ptr<Listening> weak = state;
    out->onPause = [weak] {
      if (auto s = weak.lock()) {
        if (auto in = s->in.lock()) in->pause();
      }
    };
    out->onResume = [weak] {
      if (auto s = weak.lock()) {
        if (auto in = s->in.lock()) in->resume();
      }
    };
    out->onCancel = [weak] {
      if (auto s = weak.lock()) {
        s->cancelTimers();
        auto in = s->in.lock();
        s->in.reset();
        if (in) in->cancel();
      }
    };
    state->in = input
                    .listen(vx::StreamHandlers<T>{[state](const T& v) { state->onData(state, v); },
                                                  [state, cancelOnError](std::exception_ptr e) {
                                                    state->onError(e, cancelOnError);
                                                  },
                                                  [state] { state->onDone(); }, cancelOnError})
                    .weak();
    return vx::StreamSubscription<T>(out);
  }

  std::chrono::milliseconds wait_;
  std::optional<std::chrono::milliseconds> maxWait_;
  bool leading_;
  bool trailing_;
};
