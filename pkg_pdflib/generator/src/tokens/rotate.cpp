/*
 * Evaluates the token's angle when it begins and turns the current coordinate system by it; an
 * angle of zero makes no library call.
 */
#include "pkg_pdflib/generator/tokens/rotate.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Rotate::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const double degrees = variable.getDouble(angle);
  if (degrees != 0) c.wrapper.rotate(degrees);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
