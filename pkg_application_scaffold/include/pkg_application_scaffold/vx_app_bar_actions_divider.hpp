#pragma once

#include <gtkmm/drawingarea.h>

#include <optional>

#include "pkg_core_ui/ui_color.hpp"

// A vertical line between the app bar's actions: 20 wide, 1 thick, 10 free above and below.
class VXAppBarActionsDivider : public Gtk::DrawingArea {
 public:
  // The theme's divider colour (none: the toolkit's, 0x64BDBDBD) and whether the theme is dark.
  VXAppBarActionsDivider(std::optional<vx::UiColor> themeDividerColor, bool dark);

  // The theme's colour in a light theme; in a dark one the black or white that contrasts most
  // with it.
  static vx::UiColor lineColor(std::optional<vx::UiColor> themeDividerColor, bool dark);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  vx::UiColor color_;
};
