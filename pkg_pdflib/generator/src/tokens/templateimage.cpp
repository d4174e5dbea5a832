/*
 * Fills an image Block of the page's template. onBegin saves the graphics state, loads the image,
 * checks that the Block exists, sets the opacity and makes the fill call; onEnd restores the
 * state.
 */
#include "pkg_pdflib/generator/tokens/templateimage.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

std::string Templateimage::_getImageFilename() {
  return doCleanFilename(applyDotBasePath(controller(), filename));
}

vx::Future<void> Templateimage::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  // onEnd restores unconditionally, so this must precede the early returns below.
  w.save();
  if (template_fill::templatePageMissing(c, parent())) return vx::Future<void>::value();
  const std::string file = _getImageFilename();
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file);
  const std::string path = c.locateFileResource(file);
  // Not tested here: an image that failed to load shows as a failed fill.
  const DictData::Handle image = w.load_image(path);
  const std::string& templateName = template_fill::pageTemplate(parent(), "Templateimage");
  ScriptableVariable variable(JsonMap{}, c);
  const std::string fitOptions = variable.getOptions(fitoptions);
  if (!template_fill::blocksOf(c, templateName).contains(name)) {
    throw vx::StateError("templateimage::block '" + name + "' does not exist");
  }
  // The opacity lasts until the restore in onEnd, so it does not reach later tokens.
  template_fill::applyAlpha(c, variable.getDouble(alpha));
  // Capturing `this` is enough for the fill call, which runs before fill returns. The failure text
  // may be built later and therefore keeps its own copy of the path.
  return template_fill::fill(
      c,
      [&c, this, image, fitOptions] {
        return c.wrapper.fill_imageblock(c.dictData.templatePageHandle, name, image, fitOptions);
      },
      [path] { return "Could not place " + path + " (block type wrong?)"; });
}

vx::Future<void> Templateimage::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
