/*
 * Draws an icon that turns at a steady rate while it is mapped. The constructor renders the icon
 * once into an image, from an SVG drawing if the tables have one and from a font glyph otherwise.
 * The ticker then works out an angle for each frame and asks for a redraw, and drawing only
 * rotates the finished image.
 */
#include "pkg_widgets/vx_spinner.hpp"

#include <pangomm/layout.h>

#include <cmath>

#include "pkg_icons/vx_icon.hpp"
#include "pkg_icons/vx_icon_tables.hpp"
#include "pkg_icons/vx_svg_icon.hpp"

namespace {

Cairo::RefPtr<Cairo::ImageSurface> glyphImage(Gtk::Widget& widget, const VXIconGlyph& glyph,
                                              double size, const vx::UiColor& color) {
  const int px = static_cast<int>(std::ceil(size));
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, px, px);
  auto cr = Cairo::Context::create(image);
  auto layout = widget.create_pango_layout(glyph.text());
  Pango::FontDescription font;
  font.set_family(glyph.pangoFamily());
  // Pango counts in units of 1/1024, so a size of 24 is passed as 24576.
  font.set_absolute_size(size * PANGO_SCALE);
  layout->set_font_description(font);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  cr->set_source_rgba(color.red, color.green, color.blue, color.alpha);
  // Centres the glyph: 18 pixels wide in a 24-pixel image, it starts at 3. A glyph larger than the
  // image gets a negative start and is cut evenly on both sides.
  cr->move_to((px - w) / 2.0, (px - h) / 2.0);
  layout->show_in_cairo_context(cr);
  return image;
}

}  // namespace

VXSpinner::VXSpinner(const VXContext&, VXSpinnerOptions options) : options_(options) {
  const int px = static_cast<int>(std::ceil(options_.size));
  set_size_request(px, px);
  if (const VXLucideIconsSvg* drawing = VXIconTables::drawing(options_.icon)) {
    icon_ = VXSvgIcon::render(VXSvgIcon::withStrokeWidth(drawing->svg, 1.6), options_.size,
                              options_.color);
  } else {
    icon_ = glyphImage(*this, VXIcon::iconData(options_.icon), options_.size, options_.color);
  }
  ticker_ = std::make_unique<VXMappedTicker>(*this, [this](gint64 now) {
    // The start is set on the first frame and not reset by unmapping, so time spent hidden still
    // counts towards the angle.
    if (!start_) start_ = now;
    angle_ = angleAt((now - *start_) / 1000.0, options_.turnMs);
    queue_draw();
    return true;
  });
}

double VXSpinner::angleAt(double elapsedMs, double turnMs) {
  // A zero turn time would make fmod and the division yield NaN, so the icon stands still instead.
  if (turnMs <= 0) return 0;
  // With 3600 ms a turn, 4500 ms leaves a remainder of 900, a quarter turn, or about 1.57 radians.
  return std::fmod(elapsedMs, turnMs) / turnMs * 2 * M_PI;
}

bool VXSpinner::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double cx = get_allocated_width() / 2.0, cy = get_allocated_height() / 2.0;
  // The origin must move to the centre before the rotation, and the image is then set back by half
  // its size, so that it turns about its own middle.
  cr->translate(cx, cy);
  cr->rotate(angle_);
  cr->set_source(icon_, -icon_->get_width() / 2.0, -icon_->get_height() / 2.0);
  cr->paint();
  return true;
}
