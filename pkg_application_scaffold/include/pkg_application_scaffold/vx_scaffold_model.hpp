#pragma once

#include <array>

#include "pkg_state_management/vx_change_notifier.hpp"

// The page frame's model: rebuilds every VXScaffold below it when it notifies. Its four flags
// start false; the frame does not draw them.
class VXScaffoldModel : public VXChangeNotifier {
 public:
  std::array<bool, 4> flags{};
};
