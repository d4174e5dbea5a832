#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "pkg_core/async/stream_subscription.hpp"

namespace vx {

template <class S, class T>
class StreamTransformer;

// A source of events (data, errors, done) that is listened to. A single-subscription stream
// allows one listening; a broadcast stream any number.
template <class T>
class Stream {
 public:
  using Listen = std::function<StreamSubscription<T>(StreamHandlers<T>)>;

  Stream() = default;
  Stream(Listen listen, bool broadcast) : listen_(std::move(listen)), broadcast_(broadcast) {}

  bool isBroadcast() const { return broadcast_; }

  StreamSubscription<T> listen(StreamHandlers<T> handlers) const {
    return listen_(std::move(handlers));
  }
  StreamSubscription<T> listen(std::function<void(const T&)> onData) const {
    return listen(StreamHandlers<T>{std::move(onData), nullptr, nullptr, false});
  }

  template <class U>
  Stream<U> transform(const StreamTransformer<T, U>& transformer) const {
    return transformer.bind(*this);
  }

  // A broadcast view of this stream: it listens to this stream while it has listeners and
  // stops listening when the last one cancels.
  Stream asBroadcastStream() const;

 private:
  Listen listen_;
  bool broadcast_ = false;
};

template <class S, class T>
class StreamTransformer {
 public:
  virtual ~StreamTransformer() = default;
  virtual Stream<T> bind(Stream<S> input) const = 0;
};

}  // namespace vx
