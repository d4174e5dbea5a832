/*
 * Creates a graphics state from the evaluated options and stores its handle by name. Nothing is
 * applied here; Graphicsstate does that when it looks the name up.
 */
#include "pkg_pdflib/generator/tokens/makegraphicsstate.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Makegraphicsstate::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  c.dictData.graphicsStateHandles.set(name, c.wrapper.create_gstate(variable.getOptions(options)));
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
