/*
 * Creates a named spot colour and stores its handle for later lookup. The base is either an
 * existing spot colour or four CMYK components; a spot name, if given, takes precedence.
 */
#include "pkg_pdflib/generator/tokens/makespotcolor.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

// The new colour is made from the current fill colour, which therefore stays set afterwards.
vx::Future<void> Makespotcolor::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  if (!spot.empty()) {
    // A spot name without an entry passes -1 on to the library. alpha takes the position of the
    // tint.
    const double handle = static_cast<double>(c.dictData.spotColorHandles.valueOr(spot, -1));
    w.setcolor("fill", "spot", handle, alpha, 0, 0);
  } else {
    ScriptableVariable variable(JsonMap{}, c);
    w.setcolor("fill", "cmyk", variable.getDouble(Value(this->c)), variable.getDouble(Value(m)),
               variable.getDouble(Value(y)), variable.getDouble(Value(k)));
  }
  c.dictData.spotColorHandles.set(name, w.makespotcolor(name));
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
