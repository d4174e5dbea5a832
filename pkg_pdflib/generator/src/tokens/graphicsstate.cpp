/*
 * Applies a graphics state that was registered earlier under a name. The definition must have been
 * played first, because a name without a handle throws StateError.
 */
#include "pkg_pdflib/generator/tokens/graphicsstate.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

vx::Future<void> Graphicsstate::onBegin() {
  ScriptController& c = controller();
  const DictData::Handle* handle = c.dictData.graphicsStateHandles.find(name);
  if (handle == nullptr) throw vx::StateError("Graphicsstate '" + name + "' not defined");
  c.wrapper.set_gstate(*handle);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
