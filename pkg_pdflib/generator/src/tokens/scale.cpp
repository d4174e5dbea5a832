/*
 * Evaluates the token's two factors when it begins and scales the current coordinate system by
 * them, one for each axis, without restoring it itself.
 */
#include "pkg_pdflib/generator/tokens/scale.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Scale::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const double x = variable.getDouble(sx);
  const double y = variable.getDouble(sy);
  c.wrapper.scale(x, y);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
