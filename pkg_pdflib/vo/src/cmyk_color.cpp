/*
 * Applies a CMYK colour in two ways: directly through the controller's wrapper, or as text for an
 * option list. Both pass on only the four components; alpha and tint appear in toString alone.
 */
#include "pkg_pdflib/vo/cmyk_color.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

void CmykColor::setColor(ScriptController& controller, const std::string& fstype) const {
  controller.wrapper.setcolor(fstype, "cmyk", c, m, y, k);
}

// The controller is not needed here, since the components are written out in full.
std::string CmykColor::toPdflibColor(ScriptController&) const {
  return "{cmyk " + shortestDecimal(c) + " " + shortestDecimal(m) + " " + shortestDecimal(y) + " " +
         shortestDecimal(k) + "}";
}

std::string CmykColor::toString() const {
  return "CmykColor(alpha=" + shortestDecimal(alpha_) + ", tint=" + shortestDecimal(tint) +
         ", c=" + shortestDecimal(c) + ", m=" + shortestDecimal(m) + ", y=" + shortestDecimal(y) +
         ", k=" + shortestDecimal(k) + ")";
}

}  // namespace pdflib::generator
