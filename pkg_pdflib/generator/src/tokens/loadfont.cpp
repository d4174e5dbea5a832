/*
 * Registers a font file under a name, loads the font and stores its handle and encoding by that
 * name. A file that cannot be located is reported and leaves both maps untouched.
 */
#include "pkg_pdflib/generator/tokens/loadfont.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"

namespace pdflib::generator {

std::string Loadfont::_getFontFilename() {
  return doCleanFilename(applyDotBasePath(controller(), filename));
}

vx::Future<void> Loadfont::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(JsonMap{}, c);
  const std::string o = variable.getOptions(Value(options));
  const std::string file = _getFontFilename();
  if (!c.canLocateFileResource(file)) return reportMissingFile(c, file);
  const std::string path = c.locateFileResource(file);
  PdflibWrapper& w = c.wrapper;
  // The outline must be set before load_font, which finds the file through the name. Name F and
  // path f.ttf give "{F}={f.ttf}" up to version 9 and "fontoutline={{F}={f.ttf}}" above it.
  if (w.get_majorversion() <= 9) {
    w.set_parameter("fontoutline", "{" + name + "}={" + path + "}");
  } else {
    w.set_option("fontoutline={{" + name + "}={" + path + "}}");
  }
  c.dictData.fontHandles.set(name, w.load_font(name, encoding, o));
  c.dictData.fontEncodings.set(name, encoding);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
