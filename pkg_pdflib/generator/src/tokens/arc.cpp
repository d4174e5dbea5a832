/*
 * Adds an arc to the current path, counterclockwise or clockwise by the signs of its angles, and
 * can close it into a slice.
 */
#include "pkg_pdflib/generator/tokens/arc.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

void Arc::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  const double r = variable.getDouble(radius);
  const double from = variable.getDouble(startAngle);
  const double to = variable.getDouble(endAngle);
  // A negative angle turns the arc clockwise.
  if (from >= 0 && to >= 0) {
    // The signs are passed on unchanged, and one negative angle is enough for arcn: 0 to -90 takes
    // the other branch.
    c.wrapper.arc(cx, cy, r, from, to);
  } else {
    c.wrapper.arcn(cx, cy, r, from, to);
  }
  if (closed) {
    // Without this line to the centre, closepath would join the arc's ends by a straight chord.
    c.wrapper.lineto(cx, cy);
    c.wrapper.closepath();
  }
}

}  // namespace pdflib::generator
