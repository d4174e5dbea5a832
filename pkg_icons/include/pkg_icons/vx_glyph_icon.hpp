#pragma once

#include <gtkmm/drawingarea.h>

#include <optional>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_icon_glyph.hpp"

// One glyph of an icon font at size by size, in its colour or the widget's style colour. Never
// mirrored in right-to-left text.
class VXGlyphIcon : public Gtk::DrawingArea {
 public:
  VXGlyphIcon(VXIconGlyph glyph, std::optional<vx::UiColor> color, double size);

  const VXIconGlyph& glyph() const { return glyph_; }
  // Whether a font of the glyph's family is installed.
  static bool hasFamily(const std::string& family);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  VXIconGlyph glyph_;
  std::optional<vx::UiColor> color_;
  double size_;
};
