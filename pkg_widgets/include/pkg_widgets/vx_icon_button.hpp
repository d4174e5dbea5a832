#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <optional>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_state_management/vx_context.hpp"

struct VXIconButtonOptions {
  std::function<void()> action;
  VXIcons icon = VXIcons::add;
  // Absent: the theme's icon colour.
  std::optional<vx::UiColor> color;
};

// A flat, circular icon button without label, with a faint hover and press tint of its colour.
class VXIconButton : public Gtk::Box, public VXTracerMixin {
 public:
  VXIconButton(const VXContext& context, VXIconButtonOptions options);

  Gtk::Button& button() { return *button_; }

 private:
  Gtk::Button* button_ = nullptr;
};
