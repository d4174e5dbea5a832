#pragma once

#include <chrono>

#include "pkg_rate_limit/vx_debouncer.hpp"

// At most one event per `wait`: the first of a burst at once, the last held one when `wait` has
// passed since it.
template <class T>
class VXThrottler : public vx::StreamTransformer<T, T> {
 public:
  explicit VXThrottler(std::chrono::milliseconds wait) : debouncer_(wait, wait, true, true) {}

  const VXDebouncer<T>& debouncer() const { return debouncer_; }
  vx::Stream<T> bind(vx::Stream<T> input) const override { return debouncer_.bind(input); }

 private:
  VXDebouncer<T> debouncer_;
};
