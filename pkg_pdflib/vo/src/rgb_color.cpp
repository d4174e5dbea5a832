/*
 * Applies an RGB colour through the wrapper or as option-list text. Alpha and tint are left out of
 * both and show only in toString.
 */
#include "pkg_pdflib/vo/rgb_color.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

void RgbColor::setColor(ScriptController& controller, const std::string& fstype) const {
  // setcolor takes four component values; the unused fourth is 0.
  controller.wrapper.setcolor(fstype, "rgb", r, g, b, 0);
}

std::string RgbColor::toPdflibColor(ScriptController&) const {
  return "{rgb " + shortestDecimal(r) + " " + shortestDecimal(g) + " " + shortestDecimal(b) + "}";
}

std::string RgbColor::toString() const {
  return "RgbColor(alpha=" + shortestDecimal(alpha_) + ", tint=" + shortestDecimal(tint) +
         ", r=" + shortestDecimal(r) + ", g=" + shortestDecimal(g) + ", b=" + shortestDecimal(b) +
         ")";
}

}  // namespace pdflib::generator
