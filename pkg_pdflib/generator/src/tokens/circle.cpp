/*
 * Adds a closed circle to the current path and reports whether the shape clips.
 */
#include "pkg_pdflib/generator/tokens/circle.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

namespace {
// In points: 10 * 72 / 25.4 = 28.346.
constexpr double kTenMillimetres = 28.34645669291339;
}

ShapeClip Circle::clipKind() const { return clip ? ShapeClip::ClipPath : ShapeClip::None; }

void Circle::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  // Only a null radius gets the default; an explicit 0 is passed on.
  const double r = radius.isNull() ? kTenMillimetres : variable.getDouble(radius);
  c.wrapper.circle(cx, cy, r);
  c.wrapper.closepath();
}

}  // namespace pdflib::generator
