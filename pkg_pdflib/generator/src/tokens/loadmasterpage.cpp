/*
 * Opens a PDF whose pages serve as masters and keeps its document handle for the Page token. A
 * file that is missing or does not open is reported and gets no entry, which Page reads as -1.
 */
#include "pkg_pdflib/generator/tokens/loadmasterpage.hpp"

#include "pdi_source.hpp"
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
  const std::string path = c.locateFileResource(file);
  ScriptableVariable variable(JsonMap{}, c);
  const auto opened = pdi_source::openDocument(c.wrapper, path, variable.getOptions(options));
  // Pages that name this master then go on without it.
  if (opened.handle == -1)
    return reportSourceError(c, pdi_source::documentFailure(path, opened.error));
  // Page looks the handle up with the same prefix: master A is stored as "masterpage_A". The path
  // kept by handle lets Page name the file when one of its pages fails to open.
  c.dictData.masterpageHandles.set("masterpage_" + name, opened.handle);
  c.dictData.sourcePaths.set(opened.handle, path);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
