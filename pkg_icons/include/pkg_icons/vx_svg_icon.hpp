#pragma once

#include <cairomm/surface.h>
#include <gtkmm/drawingarea.h>

#include <optional>
#include <string>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_lucide_icons_svg.hpp"
#include "pkg_state_management/vx_context.hpp"

// One line drawing, size by size, tinted in one colour: every pixel the drawing covers takes the
// colour with the drawing's own coverage as alpha. Colour: its own, else the ambient icon colour
// (an IconThemeData provided above), else the widget's style colour (which the theme sheet sets
// for vx-icon).
class VXSvgIcon : public Gtk::DrawingArea {
 public:
  VXSvgIcon(const VXContext& context, const VXLucideIconsSvg& drawing,
            std::optional<vx::UiColor> color, double size, double strokeWidth = 2);

  // The drawing's text with the frame's stroke width replaced, when it is not 2, by the given
  // width in its shortest decimal form. Only the first occurrence is the frame's.
  static std::string withStrokeWidth(const std::string& svg, double strokeWidth);
  // The drawing rendered at size by size in the colour. Throws vx::Exception when the text is no
  // drawing the renderer can draw.
  static Cairo::RefPtr<Cairo::ImageSurface> render(const std::string& svg, double size,
                                                   const vx::UiColor& color);

  const std::string& svgText() const { return svg_; }
  double iconSize() const { return size_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string svg_;
  std::optional<vx::UiColor> color_;
  double size_;
  // The drawing as last drawn, and in which colour: a redraw (every frame of an animation nearby)
  // reuses it instead of reading and drawing the SVG again.
  Cairo::RefPtr<Cairo::ImageSurface> drawn_;
  vx::UiColor drawnColor_;
};
