#include "pkg_pdflib/vo/spot_color.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

// The document's own spot colours are looked up at each use: a Makespotcolor may have played
// since the value was made. An unknown name is asked of PDFlib each time, never stored.
void SpotColor::setColor(ScriptController& controller, const std::string& fstype) const {
  const DictData::Handle* known = controller.dictData.spotColorHandles.find(name);
  const DictData::Handle handle = known ? *known : controller.wrapper.makespotcolor(name);
  controller.wrapper.setcolor(fstype, "spot", static_cast<double>(handle), tint, 0, 0);
}

std::string SpotColor::toPdflibColor(ScriptController& controller) const {
  if (const DictData::Handle* known = controller.dictData.spotColorHandles.find(name)) {
    return "{spot " + std::to_string(*known) + " " + shortestDecimal(tint) + "}";
  }
  return "{spotname {" + name + "} " + shortestDecimal(tint) + "}";
}

std::string SpotColor::toString() const {
  return "SpotColor(alpha=" + shortestDecimal(alpha_) + ", tint=" + shortestDecimal(tint) +
         ", name=" + name + ")";
}

}  // namespace pdflib::generator
