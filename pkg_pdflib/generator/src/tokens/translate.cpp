/*
 * Moves the origin of the coordinate system by the evaluated tx and ty. Nothing is saved here, so
 * the shift lasts until an enclosing state is restored.
 */
#include "pkg_pdflib/generator/tokens/translate.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Translate::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const double x = variable.getDouble(tx);
  const double y = variable.getDouble(ty);
  c.wrapper.translate(x, y);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
