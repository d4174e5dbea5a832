#pragma once

#include <gtkmm/box.h>

#include "pkg_state_management/vx_context.hpp"

// The busy sign of a run: a gear turning once per 3.6 s in the theme's primary colour.
class VXProcessingAnimation : public Gtk::Box {
 public:
  explicit VXProcessingAnimation(const VXContext& context, double size = 100);
};
