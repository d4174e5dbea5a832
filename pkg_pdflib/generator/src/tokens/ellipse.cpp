/*
 * Draws an axis-aligned ellipse from a centre and two radii. Without clip it adds a closed ellipse
 * to the current path; with clip it builds a path object and draws that as a clipping path.
 * clipKind reports the same choice to callers, so both methods must keep testing the same flag.
 */
#include "pkg_pdflib/generator/tokens/ellipse.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib_interfaces/value.hpp"

namespace pdflib::generator {

namespace {
// Lengths are in points of 1/72 inch: 5 / 25.4 * 72 = 14.1732.
constexpr double kFiveMillimetres = 14.173228346456694;
constexpr double kTenMillimetres = 28.34645669291339;

// The reference point of a clipping ellipse is taken from the field as it stands.
double realField(const Value& value, const char* name) {
  if (!value.isReal()) {
    throw JsonTypeError(std::string("Ellipse: the clipping ellipse's ") + name +
                        " must be a real number, got " + value.describe());
  }
  return value.asReal();
}
}  // namespace

ShapeClip Ellipse::clipKind() const { return clip ? ShapeClip::ClipObject : ShapeClip::None; }

void Ellipse::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  const double rx = radiusx.isNull() ? kFiveMillimetres : variable.getDouble(radiusx);
  const double ry = radiusy.isNull() ? kTenMillimetres : variable.getDouble(radiusy);
  if (!clip) {
    c.wrapper.ellipse(cx, cy, rx, ry);
    c.wrapper.closepath();
    return;
  }
  // The -1 asks for a new path. It starts at the leftmost point: centre 100 with radius 30 gives x
  // = 70.
  const std::int64_t path =
      c.wrapper.add_path_point(-1, cx - rx, cy, "ellipse",
                               "radius={" + shortestDecimal(rx) + " " + shortestDecimal(ry) + "}");
  const double referenceX = realField(x, "x");
  const double referenceY = realField(y, "y");
  c.wrapper.draw_path(path, referenceX, referenceY, "clip close");
}

}  // namespace pdflib::generator
