/*
 * Draws one font glyph as text with Pango, centred in the widget. The constructor loads the icon
 * fonts and reserves a square; on_draw() resolves the colour on each draw, so without a colour of
 * its own the glyph follows style changes.
 */
#include "pkg_icons/vx_glyph_icon.hpp"

#include <pangomm/fontfamily.h>
#include <pangomm/fontmap.h>
#include <pangomm/layout.h>

#include <cmath>
#include <set>

#include "pkg_core_ui/ui_color_gdk.hpp"
#include "pkg_icons/vx_icon_fonts.hpp"

VXGlyphIcon::VXGlyphIcon(VXIconGlyph glyph, std::optional<vx::UiColor> color, double size)
    : glyph_(std::move(glyph)), color_(color), size_(size) {
  VXIconFonts::ensureLoaded();
  get_style_context()->add_class("vx-icon");
  // Rounded up so that a fractional size is not cut off: 20.5 reserves 21 pixels.
  const int px = static_cast<int>(std::ceil(size));
  set_size_request(px, px);
}

bool VXGlyphIcon::hasFamily(const std::string& family) {
  // Listed once, on the first call and after the bundle's fonts are loaded; families installed
  // later are not noticed.
  static const std::set<std::string> families = [] {
    VXIconFonts::ensureLoaded();
    std::set<std::string> names;
    Gtk::DrawingArea probe;
    for (const auto& f : probe.get_pango_context()->list_families()) names.insert(f->get_name());
    return names;
  }();
  return families.count(family) > 0;
}

bool VXGlyphIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const vx::UiColor color =
      color_ ? *color_ : vx::fromGdkRGBA(*get_style_context()->get_color(get_state_flags()).gobj());
  auto layout = create_pango_layout(glyph_.text());
  Pango::FontDescription font;
  font.set_family(glyph_.pangoFamily());
  // Absolute sizes are in Pango units, 1024 to the pixel: 24 becomes 24576.
  font.set_absolute_size(size_ * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_auto_dir(false);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  cr->set_source_rgba(color.red, color.green, color.blue, color.alpha);
  // Half the spare room goes on each side: a 24 pixel wide layout in 30 pixels starts at 3.
  cr->move_to((get_allocated_width() - w) / 2.0, (get_allocated_height() - h) / 2.0);
  layout->show_in_cairo_context(cr);
  return true;
}
