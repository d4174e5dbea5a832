#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// Whether the application's form may start a run; set by the form's validation.
class MyFormIsValidProvider : public VXChangeNotifier {
 public:
  bool isValid() const { return valid_; }
  void setValid(bool value) {
    if (value == valid_) return;
    valid_ = value;
    notifyListeners();
  }

 private:
  bool valid_ = false;
};
