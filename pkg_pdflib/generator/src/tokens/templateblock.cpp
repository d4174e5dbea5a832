/*
 * Fills one Block of the page's template with a page of another PDF. onBegin resolves the file,
 * looks up the Block's name in templateBlockNames, opens the source page and hands the fill call
 * to template_fill::fill. A missing file or Block is reported, while a wrong parent or a template
 * that was not loaded throws.
 */
#include "pkg_pdflib/generator/tokens/templateblock.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

std::string Templateblock::_getTemplateFilename() {
  // The calls nest, so the base path is applied first, then the extension, and the cleaning comes
  // last.
  return doCleanFilename(withPdfExtension(applyDotBasePath(controller(), filename)));
}

vx::Future<void> Templateblock::onBegin() {
  ScriptController& c = controller();
  if (template_fill::templatePageMissing(c, parent())) return vx::Future<void>::value();
  const std::string file = _getTemplateFilename();
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file);
  const std::string path = c.locateFileResource(file);
  ScriptableVariable variable(JsonMap{}, c);
  const std::string fitOptions = variable.getOptions(options);
  const std::string& templateName = template_fill::pageTemplate(parent(), "Templateblock");
  const NamedMap<std::string>* names = c.dictData.templateBlockNames.find(templateName);
  if (names == nullptr) throw vx::StateError("Template '" + templateName + "' is not loaded");
  // An unknown name and one mapped to an empty string become the same case. Checking before
  // openSourcePage means that this return leaves no source document open.
  const std::string block = names->valueOr(name, "");
  if (block.empty()) return template_fill::reportError(c, "Block does not exist: " + name);

  const template_fill::SourcePage source = template_fill::openSourcePage(
      c, path, page, std::string("inmemory=") + (c.inMemory ? "true" : "false"));
  if (source.reported) return *source.reported;
  const DictData::Handle document = source.document;
  const DictData::Handle imported = source.page;
  return template_fill::fill(
             c,
             [&c, block, imported, fitOptions] {
               return c.wrapper.fill_pdfblock(c.dictData.templatePageHandle, block, imported,
                                              fitOptions);
             },
             [path] { return "Could not place " + path + " (block type wrong?)"; })
      .then([&c, imported, document] {
        // The page is closed before the document it belongs to, and both only after the fill was
        // tried.
        c.wrapper.close_pdi_page(imported);
        c.wrapper.close_pdi_document(document);
      });
}

}  // namespace pdflib::generator
