/*
 * Holds the steps shared by tokens that fill the Blocks of a page's template: checking the parent
 * Page, opening a source page, making the fill call and reporting failures. A wrongly built script
 * throws vx::StateError, whereas a PDF or Block that fails is reported through the controller,
 * which then moves its progress on. The continuations hold the controller by reference, so it must
 * outlive the futures returned here.
 */
#include "template_fill.hpp"

#include "pdi_source.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/tokens/page.hpp"

namespace pdflib::generator::template_fill {

vx::Future<void> reportError(ScriptController& controller, const std::string& message) {
  return controller.dispatchControllerError(message).then(
      [&controller] { return controller.dispatchTaskBatchProgression(); });
}

// The returned reference points into the Page, so it is valid only as long as that token lives.
const std::string& pageTemplate(const IToken* parent, const char* kind) {
  const auto* page = dynamic_cast<const Page*>(parent);
  if (page == nullptr)
    throw vx::StateError(std::string(kind) + " must stand directly under a Page");
  return page->template_;
}

SourcePage openSourcePage(ScriptController& controller, const std::string& path, std::int64_t page,
                          const std::string& documentOptions) {
  SourcePage source;
  const pdi_source::Opened document =
      pdi_source::openDocument(controller.wrapper, path, documentOptions);
  if (document.handle == -1) {
    source.reported = reportError(
        controller, pdi_source::documentFailure(path, document.error, std::to_string(page)));
    return source;
  }
  source.document = document.handle;
  const pdi_source::Opened opened =
      pdi_source::openPage(controller.wrapper, document.handle, page, "");
  if (opened.handle == -1) {
    // The caller returns `reported` at once and never reaches its own close calls, so the document
    // has to be closed here.
    const DictData::Handle handle = document.handle;
    source.reported =
        reportError(controller, pdi_source::pageFailure(path, std::to_string(page), opened.error))
            .then([&controller, handle] { controller.wrapper.close_pdi_document(handle); });
    return source;
  }
  source.page = opened.handle;
  return source;
}

// A parent that is no Page gives false; callers then get the state error from pageTemplate.
bool templatePageMissing(ScriptController& controller, const IToken* parent) {
  const auto* page = dynamic_cast<const Page*>(parent);
  return page != nullptr && !page->template_.empty() &&
         controller.dictData.templatePageHandle == -1;
}

const DictData::BlockMap& blocksOf(ScriptController& controller, const std::string& name) {
  const DictData::BlockMap* blocks = controller.dictData.templateBlocks.find(name);
  if (blocks == nullptr) throw vx::StateError("Template '" + name + "' is not loaded");
  return *blocks;
}

// `call` runs before this function returns, but `failure` is copied into a continuation and must
// own whatever it captures.
vx::Future<void> fill(ScriptController& controller, const std::function<std::int64_t()>& call,
                      std::function<std::string()> failure) {
  vx::Future<void> reported = vx::Future<void>::value();
  try {
    if (call() >= 0) return reported;
  } catch (const std::exception& e) {
    reported = reportError(controller, e.what());
  }
  return reported.then([&controller, failure] { return reportError(controller, failure()); });
}

// The state stays in force until the next restore, so callers save beforehand.
void applyAlpha(ScriptController& controller, double alpha) {
  if (alpha == 1.0) return;
  PdflibWrapper& w = controller.wrapper;
  w.set_gstate(w.create_gstate("opacityfill=" + shortestDecimal(alpha)));
}

}  // namespace pdflib::generator::template_fill
