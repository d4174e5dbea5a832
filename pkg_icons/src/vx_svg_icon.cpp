/*
 * A GTK widget that draws an SVG icon in one colour. The constructor fixes the SVG text, the size
 * and, if one is known, the colour; on_draw settles the colour and calls render only when no image
 * exists yet or the colour has changed. The static functions need no widget, so tests call them
 * directly.
 */
#include "pkg_icons/vx_svg_icon.hpp"

#include <librsvg/rsvg.h>

#include <charconv>
#include <cmath>

#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/ui_color_gdk.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme_data.hpp"

namespace {

std::optional<vx::UiColor> ambientColor(const VXContext& context) {
  if (auto icons = VXProvider::maybeOf<vx::IconThemeData>(context)) return icons->color;
  return std::nullopt;
}

}  // namespace

// An explicit colour wins over the ambient one, which is read only here. If both are missing,
// color_ stays empty and on_draw asks the style context at each draw.
VXSvgIcon::VXSvgIcon(const VXContext& context, const VXLucideIconsSvg& drawing,
                     std::optional<vx::UiColor> color, double size, double strokeWidth)
    : svg_(withStrokeWidth(drawing.svg, strokeWidth)),
      color_(color ? color : ambientColor(context)),
      size_(size) {
  get_style_context()->add_class("vx-icon");
  const int px = static_cast<int>(std::ceil(size));
  set_size_request(px, px);
}

// Only the first match is replaced, which is the root's attribute in the shared frame. Text
// without that exact attribute comes back unchanged. to_chars ignores the locale, so 1.6 is
// written with a point.
std::string VXSvgIcon::withStrokeWidth(const std::string& svg, double strokeWidth) {
  if (strokeWidth == 2) return svg;
  static const std::string frame = "stroke-width=\"2\"";
  const auto at = svg.find(frame);
  if (at == std::string::npos) return svg;
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, strokeWidth).ptr;
  std::string result = svg;
  result.replace(at, frame.size(), "stroke-width=\"" + std::string(digits, end) + "\"");
  return result;
}

Cairo::RefPtr<Cairo::ImageSurface> VXSvgIcon::render(const std::string& svg, double size,
                                                     const vx::UiColor& color) {
  const int px = std::max(1, static_cast<int>(std::ceil(size)));
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    // The message is copied before g_error_free releases it.
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw vx::Exception("icon drawing cannot be read: " + message);
  }
  auto coverage = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, px, px);
  {
    auto cr = Cairo::Context::create(coverage);
    const RsvgRectangle viewport{0, 0, size, size};
    const bool ok = rsvg_handle_render_document(handle, cr->cobj(), &viewport, &error);
    // Released before the result is checked, so the throwing path does not leak the handle.
    g_object_unref(handle);
    if (!ok) {
      std::string message = error ? error->message : "unknown error";
      if (error) g_error_free(error);
      throw vx::Exception("icon drawing cannot be drawn: " + message);
    }
  }
  // Source-in: the colour, with the drawing's coverage as alpha.
  auto tinted = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, px, px);
  auto cr = Cairo::Context::create(tinted);
  cr->set_source_rgba(color.red, color.green, color.blue, color.alpha);
  // Only the alpha of the coverage counts here; the black of the drawing never shows.
  cr->mask(coverage, 0, 0);
  return tinted;
}

bool VXSvgIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  vx::UiColor color;
  if (color_) {
    color = *color_;
  } else {
    color = vx::fromGdkRGBA(*get_style_context()->get_color(get_state_flags()).gobj());
  }
  // The cached image depends on the colour alone; code that changes svg_ or size_ must also reset
  // drawn_.
  if (!drawn_ || !(drawnColor_ == color)) {
    drawn_ = render(svg_, size_, color);
    drawnColor_ = color;
  }
  const auto& image = drawn_;
  // Whole pixels keep the image from being resampled and blurred: 25 - 24 leaves 0.5, which
  // becomes 0.
  const double x = std::floor((get_allocated_width() - image->get_width()) / 2.0);
  const double y = std::floor((get_allocated_height() - image->get_height()) / 2.0);
  cr->set_source(image, x, y);
  cr->paint();
  return true;
}
