#pragma once

#include <utility>

#include "pkg_state_management/vx_change_notifier.hpp"

// A notifier of one value: setting a different value tells the listeners.
template <class T>
class VXValueNotifier : public VXChangeNotifier {
 public:
  explicit VXValueNotifier(T value) : value_(std::move(value)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    if (value_ == value) return;
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};
