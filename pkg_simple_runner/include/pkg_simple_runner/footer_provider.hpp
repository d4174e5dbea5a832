#pragma once

#include "pkg_state_management/vx_change_notifier.hpp"

// Which parts of the work page's footer show.
class FooterProvider : public VXChangeNotifier {
 public:
  bool showVersion = true;
  bool showVersionCheck = true;
  bool showFeedback = true;
  bool showLog = true;
};
