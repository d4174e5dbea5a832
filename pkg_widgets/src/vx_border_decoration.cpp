/*
 * Describes boxes as plain data and draws them with Cairo. The builders fill in a
 * vx::BoxDecoration, which can be kept and painted many times; paint turns its fill, corner radii
 * and border into paths on the caller's context, the border over the fill.
 */
#include "pkg_widgets/vx_border_decoration.hpp"

#include <algorithm>
#include <cmath>

#include "pkg_themes/argb.hpp"

namespace VXBorderDecoration {

vx::BoxDecoration all(const vx::UiColor& backgroundColor, const vx::UiColor& borderColor,
                      double radius, AllOptions o) {
  vx::BoxDecoration d;
  d.color = backgroundColor;
  d.border = vx::BorderSide{borderColor, o.borderWidth};
  // A zero radius leaves borderRadius unset, and paint then takes a default BorderRadius.
  // Otherwise each flag decides whether its corner gets the radius or 0.
  if (radius != 0) {
    d.borderRadius = vx::BorderRadius{o.topLeft ? radius : 0, o.topRight ? radius : 0,
                                      o.bottomLeft ? radius : 0, o.bottomRight ? radius : 0};
  }
  if (o.shadow) {
    const bool round = o.topLeft && o.topRight && o.bottomLeft && o.bottomRight;
    // vx::UiColor takes its alpha first, so this is a grey at 80 percent opacity.
    d.boxShadow.push_back(vx::BoxShadow{vx::UiColor{0.8, 0x9E / 255.0, 0x9E / 255.0, 0x9E / 255.0},
                                        13, 5, 0, round ? 3.0 : 0.0});
  }
  return d;
}

vx::BoxDecoration allRound(const vx::UiColor& borderColor, AllRoundOptions o) {
  return all(o.backgroundColor, borderColor, o.borderRadius,
             {.borderWidth = o.borderWidth,
              .topLeft = true,
              .topRight = true,
              .bottomLeft = true,
              .bottomRight = true,
              .shadow = false});
}

namespace {

// Each radius is held to half the shorter side so that neighbouring arcs cannot overlap: an 18 by
// 18 box allows at most 9. With y pointing down the arcs run clockwise from the top right corner,
// and Cairo itself joins each arc to the next with a straight edge. The new sub-path prevents a
// stray line from an earlier current point.
void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h,
                 const vx::BorderRadius& r) {
  const double limit = std::min(w, h) / 2;
  auto c = [limit](double v) { return std::clamp(v, 0.0, limit); };
  const double tl = c(r.topLeft), tr = c(r.topRight), br = c(r.bottomRight), bl = c(r.bottomLeft);
  cr->begin_new_sub_path();
  cr->arc(x + w - tr, y + tr, tr, -M_PI / 2, 0);
  cr->arc(x + w - br, y + h - br, br, 0, M_PI / 2);
  cr->arc(x + bl, y + h - bl, bl, M_PI / 2, M_PI);
  cr->arc(x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

void paint(const Cairo::RefPtr<Cairo::Context>& cr, const vx::BoxDecoration& d, double x, double y,
           double width, double height) {
  const vx::BorderRadius radius = d.borderRadius.value_or(vx::BorderRadius{});
  // Gives the caller back its source colour and line width at the end; fill and stroke each clear
  // their own path.
  cr->save();
  if (d.color) {
    roundedRect(cr, x, y, width, height, radius);
    cr->set_source_rgba(d.color->red, d.color->green, d.color->blue, d.color->alpha);
    cr->fill();
  }
  if (d.border && d.border->width > 0) {
    // Cairo centres a stroke on its path, so the path moves in by half the line width to keep the
    // border inside the box, and the radii shrink by as much. An 18 by 18 box with width 2 and
    // radius 2.5 gets a 16 by 16 path from 1,1 with radius 1.5.
    const double half = d.border->width / 2;
    vx::BorderRadius inner = radius;
    for (double* v : {&inner.topLeft, &inner.topRight, &inner.bottomLeft, &inner.bottomRight}) {
      *v = std::max(0.0, *v - half);
    }
    roundedRect(cr, x + half, y + half, width - d.border->width, height - d.border->width, inner);
    const vx::UiColor& c = d.border->color;
    cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
    cr->set_line_width(d.border->width);
    cr->stroke();
  }
  cr->restore();
}

}  // namespace VXBorderDecoration
