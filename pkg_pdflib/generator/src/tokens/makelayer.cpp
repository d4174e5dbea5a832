/*
 * Defines a layer with the evaluated options and stores its handle by name, where Layer finds it.
 * No content is put on it here.
 */
#include "pkg_pdflib/generator/tokens/makelayer.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Makelayer::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  c.dictData.layerHandles.set(name, c.wrapper.define_layer(name, variable.getOptions(options)));
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
