/*
 * Fills a PDF Block of the page's template with a page of another PDF, inside a graphics state
 * that onBegin saves and onEnd restores. Unlike Templateblock, it uses the token's name directly
 * as the Block's name, throws when that Block does not exist, and applies an opacity.
 */
#include "pkg_pdflib/generator/tokens/templatepdf.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

std::string Templatepdf::_getPdfFilename() {
  return doCleanFilename(applyDotBasePath(controller(), filename));
}

vx::Future<void> Templatepdf::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  // Saved before the first return, because onEnd restores even when nothing was placed.
  w.save();
  if (template_fill::templatePageMissing(c, parent())) return vx::Future<void>::value();
  const std::string file = _getPdfFilename();
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file);
  const std::string path = c.locateFileResource(file);
  const std::string& templateName = template_fill::pageTemplate(parent(), "Templatepdf");

  const template_fill::SourcePage source = template_fill::openSourcePage(c, path, page, "");
  // The report already takes care of a document that did open, so nothing is closed on this path.
  if (source.reported) return *source.reported;
  const DictData::Handle document = source.document;
  const DictData::Handle imported = source.page;
  ScriptableVariable variable(JsonMap{}, c);
  const std::string fitOptions = variable.getOptions(fitoptions);
  if (!template_fill::blocksOf(c, templateName).contains(name)) {
    throw vx::StateError("templatepdf::block '" + name + "' does not exist");
  }
  template_fill::applyAlpha(c, variable.getDouble(alpha));
  // The failure text calls get_errmsg only when it is built, after the fill has failed; reading it
  // earlier would miss the message of this call.
  return template_fill::fill(
             c,
             [&c, this, imported, fitOptions] {
               return c.wrapper.fill_pdfblock(c.dictData.templatePageHandle, name, imported,
                                              fitOptions);
             },
             [&c, path] { return "Could not place " + path + " (" + c.wrapper.get_errmsg() + ")"; })
      .then([&c, imported, document] {
        // These closes wait for the fill because fill_pdfblock needs the imported page open, and
        // the page goes before its document.
        c.wrapper.close_pdi_page(imported);
        c.wrapper.close_pdi_document(document);
      });
}

vx::Future<void> Templatepdf::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
