#pragma once

#include <gtkmm/box.h>

#include "pkg_state_management/vx_context.hpp"

// The app bar's switch between light and dark: the dark-mode icon while light, the light-mode
// icon otherwise; a click flips the VXDarkModeModel above it. Never disabled.
class VXDarkModeToggleButton : public Gtk::Box {
 public:
  VXDarkModeToggleButton(const VXContext& context, int iconSize = 24, int paddingRight = 12);
};
