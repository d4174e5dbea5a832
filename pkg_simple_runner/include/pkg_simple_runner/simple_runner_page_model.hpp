#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// The progress of the running job, 1 of 1 when idle.
class SimpleRunnerPageModel : public VXChangeNotifier {
 public:
  int current() const { return current_; }
  int total() const { return total_; }
  void setCurrent(int value) {
    if (value == current_) return;
    current_ = value;
    notifyListeners();
  }
  // Never below 1, so the bar never divides by zero.
  void setTotal(int value) {
    if (value == total_) return;
    total_ = value < 1 ? 1 : value;
    notifyListeners();
  }
  // 0..1, or negative for a bar that moves without a value.
  double fraction() const {
    if (total_ < 1 || current_ < 0) return -1;
    const double f = static_cast<double>(current_) / total_;
    return f < 0 ? 0 : (f > 1 ? 1 : f);
  }
  bool showsCounter() const { return total_ > 1; }

 private:
  int current_ = 1;
  int total_ = 1;
};
