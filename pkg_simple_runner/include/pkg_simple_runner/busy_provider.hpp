/*
 * Holds a busy flag, initially false, and notifies listeners only when a set value differs from
 * the current one.
 */
#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// Whether a run is under way.
class BusyProvider : public VXChangeNotifier {
 public:
  bool busy() const { return busy_; }
  bool isNotBusy() const { return !busy_; }
  void setBusy(bool value) {
    if (value == busy_) return;
    busy_ = value;
    notifyListeners();
  }

 private:
  bool busy_ = false;
};
