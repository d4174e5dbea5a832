#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// Whether a run may hand its result on; kept off.
class CanForwardToProvider : public VXChangeNotifier {
 public:
  bool canForwardTo = false;
};
