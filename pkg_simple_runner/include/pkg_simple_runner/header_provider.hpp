#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// Which parts of the work page's header show.
class HeaderProvider : public VXChangeNotifier {
 public:
  bool showTitle = true;
  bool showActions = true;
};
