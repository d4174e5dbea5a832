#pragma once

#include <gtkmm/box.h>

#include <optional>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_icon_glyph.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_state_management/vx_context.hpp"

struct VXIconOptions {
  std::optional<vx::UiColor> color;
  std::optional<double> size;
};

// One member of the icon set: its line drawing when it has one, else its font glyph. Size: its
// own, else the ambient icon size (an IconThemeData provided above), else 24. Colour: its own,
// else the theme's icon colour.
class VXIcon : public Gtk::Box {
 public:
  VXIcon(const VXContext& context, VXIcons icon, VXIconOptions options = {});

  // The member's glyph from the glyph table; every member has one.
  static const VXIconGlyph& iconData(VXIcons icon);

  VXIcons icon() const { return icon_; }
  double iconSize() const { return size_; }
  // The drawn child: a VXSvgIcon or a VXGlyphIcon.
  Gtk::Widget* content() { return content_; }

 private:
  VXIcons icon_;
  double size_;
  Gtk::Widget* content_ = nullptr;
};
