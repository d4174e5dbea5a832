#include "pkg_pdflib/generator/tokens/loadmasterpage.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"

namespace pdflib::generator {

std::string Loadmasterpage::_getMasterFilename() {
  return doCleanFilename(withPdfExtension(applyDotBasePath(controller(), filename)));
}

vx::Future<void> Loadmasterpage::onBegin() {
  ScriptController& c = controller();
  const std::string file = _getMasterFilename();
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file);
  ScriptableVariable variable(JsonMap{}, c);
  c.dictData.masterpageHandles.set(
      "masterpage_" + name,
      c.wrapper.open_pdi_document(c.locateFileResource(file), variable.getOptions(options)));
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
