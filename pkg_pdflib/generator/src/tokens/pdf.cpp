/*
 * Imports one page of an existing PDF and fits it into a box. onBegin saves the graphics state,
 * resolves the file, evaluates position and size and builds the fit options; place then sets up
 * the coordinate system, opens the document and page and fits the page. Document handles are kept
 * by path in the controller's dictData, so tokens naming the same path share one handle. onEnd
 * restores the state that onBegin saved.
 */
#include "pkg_pdflib/generator/tokens/pdf.hpp"

#include "pdi_source.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "placed_file.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

namespace {

// Places the page once the box has been checked; the state is the token's own. A source or
// page that cannot be opened is reported, and nothing is placed.
vx::Future<void> place(Pdf& token, ScriptController& c, const std::string& path, double px,
                       double py, const std::string& fitOptions) {
  PdflibWrapper& w = c.wrapper;
  ScriptableVariable variable(JsonMap{}, c);
  const double angle = variable.getDouble(token.rotate);
  const double opacity = variable.getDouble(token.alpha);
  const double factor = variable.getDouble(token.scale);
  placed_file::enterBox(c, {.x = px, .y = py, .angle = angle, .scale = factor, .opacity = opacity});

  const std::string pageText = std::to_string(token.page);
  DictData::Handle document;
  if (const DictData::Handle* known = c.dictData.pdiDocumentHandles.find(path)) {
    document = *known;
    // A remembered failure is still reported for this token; the library's message was not stored
    // with the handle, so a fixed text takes its place.
    if (document == -1) {
      return template_fill::reportError(
          c,
          pdi_source::documentFailure(path, "it did not open earlier in this document", pageText));
    }
  } else {
    // A file that would not open stays remembered as -1 so it is not tried again.
    const pdi_source::Opened opened = pdi_source::openDocument(
        w, path, std::string("inmemory=") + (c.inMemory ? "true" : "false"));
    document = opened.handle;
    c.dictData.pdiDocumentHandles.set(path, document);
    if (document == -1) {
      return template_fill::reportError(c,
                                        pdi_source::documentFailure(path, opened.error, pageText));
    }
  }
  vx::Logger::get("Pdf").info("open_pdi_page(" + token.filename + ", " + pageText + ")");
  const pdi_source::Opened page = pdi_source::openPage(
      w, document, token.page, token.pdiusebox.empty() ? "" : "pdiusebox=" + token.pdiusebox);
  if (page.handle == -1) {
    return template_fill::reportError(c, pdi_source::pageFailure(path, pageText, page.error));
  }
  // The page handle is closed as soon as the page is fitted, while the document handle stays open
  // for later tokens with the same path.
  w.fit_pdi_page(page.handle, fitOptions);
  w.close_pdi_page(page.handle);
  return vx::Future<void>::value();
}

}  // namespace

vx::Future<void> Pdf::onBegin() {
  ScriptController& c = controller();
  // Saved before the early return for a missing file, so that the restore in onEnd has its
  // matching save in that case too.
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
  // A boxsize in the token's own options wins. Otherwise the evaluated width and height go in
  // front, so "fitmethod=meet" becomes "boxsize={<width> <height>} fitmethod=meet".
  if (f.find("boxsize") == std::string::npos) {
    f = "boxsize={" + shortestDecimal(boxWidth) + " " + shortestDecimal(boxHeight) + "} " + f;
  }
  const std::string o = variable.getOptions(Value(f));

  vx::Future<void> checked = vx::Future<void>::value();
  // A zero width or height is reported but does not end the token: after the progression step,
  // place is called all the same.
  if (DoubleExtension::equals(boxWidth, 0) || DoubleExtension::equals(boxHeight, 0)) {
    checked =
        c.dispatchControllerError("Boxsize " + shortestDecimal(boxWidth) + " x " +
                                  shortestDecimal(boxHeight) + " results in empty box: " + path)
            .then([&c] { return c.dispatchTaskBatchProgression(); });
  }
  // Path, position and options are copied into the callback because it may run after onBegin has
  // returned; the token and the controller are not copied and must outlive it.
  return checked.then([this, &c, path, px, py, o] { return place(*this, c, path, px, py, o); });
}

vx::Future<void> Pdf::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
