#include "pkg_pdflib/generator/tokens/skew.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

// sx tilts the y axis and sy the x axis; the library takes the x axis's angle first.
vx::Future<void> Skew::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const double horizontal = variable.getDouble(sx);
  const double vertical = variable.getDouble(sy);
  c.wrapper.skew(vertical, horizontal);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
