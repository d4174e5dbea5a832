#include "pkg_pdflib/generator/tokens/pdf.hpp"

#include "pkg_core/double_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "placed_file.hpp"

namespace pdflib::generator {

namespace {

// Places the page once the box has been checked; the state is the token's own.
void place(Pdf& token, ScriptController& c, const std::string& path, double px, double py,
           const std::string& fitOptions) {
  PdflibWrapper& w = c.wrapper;
  ScriptableVariable variable(JsonMap{}, c);
  const double angle = variable.getDouble(token.rotate);
  const double opacity = variable.getDouble(token.alpha);
  const double factor = variable.getDouble(token.scale);
  if (opacity != 1.0) w.set_gstate(w.create_gstate("opacityfill=" + shortestDecimal(opacity)));
  w.translate(px, py);
  w.rotate(angle);
  w.scale(factor, factor);

  DictData::Handle document;
  if (const DictData::Handle* known = c.dictData.pdiDocumentHandles.find(path)) {
    document = *known;
  } else {
    // A file that would not open stays remembered as -1 so it is not tried again.
    document = w.open_pdi_document(path, std::string("inmemory=") + (c.inMemory ? "true" : "false"));
    c.dictData.pdiDocumentHandles.set(path, document);
  }
  if (document == -1) return;
  vx::Logger::get("Pdf").info("open_pdi_page(" + token.filename + ", " + std::to_string(token.page) + ")");
  const DictData::Handle page =
      w.open_pdi_page(document, token.page, token.pdiusebox.empty() ? "" : "pdiusebox=" + token.pdiusebox);
  if (page == -1) return;
  w.fit_pdi_page(page, fitOptions);
  w.close_pdi_page(page);
}

}  // namespace

vx::Future<void> Pdf::onBegin() {
  ScriptController& c = controller();
  c.wrapper.save();
  const std::string file = placed_file::filename(c, filename, true);
  if (!c.canLocateFileResource(file)) return placed_file::reportMissing(c, file);
  const std::string path = c.locateFileResource(file);

  ScriptableVariable variable(JsonMap{}, c);
  const double px = variable.getDouble(x);
  const double py = variable.getDouble(y);
  const double boxWidth = variable.getDouble(PdfFields::width);
  const double boxHeight = variable.getDouble(PdfFields::height);
  if (!options.isNull() && !options.isText()) throw JsonTypeError("Pdf options must be a text");
  std::string f = options.isNull() ? std::string() : options.asText();
  if (f.find("boxsize") == std::string::npos) {
    f = "boxsize={" + shortestDecimal(boxWidth) + " " + shortestDecimal(boxHeight) + "} " + f;
  }
  const std::string o = variable.getOptions(Value(f));

  vx::Future<void> checked = vx::Future<void>::value();
  if (DoubleExtension::equals(boxWidth, 0) || DoubleExtension::equals(boxHeight, 0)) {
    checked = c.dispatchControllerError("Boxsize " + shortestDecimal(boxWidth) + " x " +
                                        shortestDecimal(boxHeight) + " results in empty box: " + path)
                  .then([&c] { return c.dispatchTaskBatchProgression(); });
  }
  return checked.then([this, &c, path, px, py, o] { place(*this, c, path, px, py, o); });
}

vx::Future<void> Pdf::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
