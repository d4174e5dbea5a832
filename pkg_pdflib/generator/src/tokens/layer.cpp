/*
 * Puts content on a layer defined earlier: the begin looks up the handle by name and opens the
 * layer, the end closes it. An unknown name throws StateError before anything is opened.
 */
#include "pkg_pdflib/generator/tokens/layer.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

vx::Future<void> Layer::onBegin() {
  ScriptController& c = controller();
  const DictData::Handle* handle = c.dictData.layerHandles.find(name);
  if (handle == nullptr) throw vx::StateError("Layer '" + name + "' not defined");
  c.wrapper.begin_layer(*handle);
  return vx::Future<void>::value();
}

vx::Future<void> Layer::onEnd() {
  controller().wrapper.end_layer();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
