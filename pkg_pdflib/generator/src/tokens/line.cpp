/*
 * Adds a straight segment from the point (llx, lly) to (urx, ury) to the current path; it is not
 * stroked here.
 */
#include "pkg_pdflib/generator/tokens/line.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

void Line::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const double x1 = variable.getDouble(llx);
  const double y1 = variable.getDouble(lly);
  const double x2 = variable.getDouble(urx);
  const double y2 = variable.getDouble(ury);
  c.wrapper.moveto(x1, y1);
  c.wrapper.lineto(x2, y2);
}

}  // namespace pdflib::generator
