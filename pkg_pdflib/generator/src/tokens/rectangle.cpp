/*
 * Builds a rectangle's path from two opposite corners, with straight corners for a zero radius and
 * quarter arcs otherwise, and closes it. The token's clip flag selects whether the shape serves as
 * a clip path.
 */
#include "pkg_pdflib/generator/tokens/rectangle.hpp"

#include <algorithm>
#include <cmath>

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

namespace {
double rounded(double value) { return DoubleExtension::toPrecisionV1(value, 6); }
}  // namespace

ShapeClip Rectangle::clipKind() const { return clip ? ShapeClip::ClipPath : ShapeClip::None; }

void Rectangle::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const double x1 = variable.getDouble(llx);
  const double y1 = variable.getDouble(lly);
  const double x2 = variable.getDouble(urx);
  const double y2 = variable.getDouble(ury);
  const double r = variable.getDouble(radius);
  PdflibWrapper& w = c.wrapper;
  if (r == 0) {
    // The corners as given, not sorted.
    w.moveto(x1, y1);
    w.lineto(x1, y2);
    w.lineto(x2, y2);
    w.lineto(x2, y1);
  } else {
    // Four quarter arcs; the library joins each arc's start to the previous one's end.
    const double x0 = std::min(x1, x2);
    const double y0 = std::min(y1, y2);
    const double width = rounded(std::abs(x2 - x1));
    const double height = rounded(std::abs(y2 - y1));
    const double left = rounded(x0 + r), right = rounded(x0 + width - r);
    const double low = rounded(y0 + r), high = rounded(y0 + height - r);
    // On a top-down page a larger y lies lower on the page, so the corner at high takes the
    // quarter from 270 to 360 that low takes otherwise.
    if (c.pageTopdown) {
      w.arc(right, high, r, 270, 360);
      w.arc(right, low, r, 0, 90);
      w.arc(left, low, r, 90, 180);
      w.arc(left, high, r, 180, 270);
    } else {
      w.arc(right, high, r, 0, 90);
      w.arc(left, high, r, 90, 180);
      w.arc(left, low, r, 180, 270);
      w.arc(right, low, r, 270, 360);
    }
  }
  w.closepath();
}

}  // namespace pdflib::generator
