#include "kovaslip/page_body_measure.hpp"

#include "kovaslip/pdf_trees.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

namespace {

// A scratch document keeps every text flow made in it; a fresh one now and then bounds that.
constexpr int kFlowsPerScratchDocument = 64;

}  // namespace

PageBodyMeasure::PageBodyMeasure(pdflib::PdflibWrapper& wrapper) : wrapper_(wrapper) {
  std::string joined;
  for (const std::string& entry : pdf_trees::packingSlipStylesheet()) {
    joined += (joined.empty() ? "" : " ") + entry;
  }
  dict_.stylesheet = joined;
  // The fonts under the names the style sheet uses, found in the wrapper's font folders as the
  // play finds them.
  for (const auto& [name, file] :
       {std::pair{"VeraMono", "VeraMono.ttf"}, std::pair{"Arial", "Arial.ttf"},
        std::pair{"ArialBold", "Arial Bold.ttf"}}) {
    wrapper_.set_option(std::string("fontoutline={{") + name + "}={" + file + "}}");
  }
  beginScratch();
}

PageBodyMeasure::~PageBodyMeasure() {
  try {
    endScratch();
  } catch (...) {
    // The wrapper reports its own state errors on its next use.
  }
}

void PageBodyMeasure::beginScratch() {
  wrapper_.begin_document("", "");
  wrapper_.begin_page_ext(595.0, 842.0, "topdown=false");
}

void PageBodyMeasure::endScratch() {
  wrapper_.end_page_ext("");
  wrapper_.end_document();
}

bool PageBodyMeasure::fits(const std::vector<std::string>& paragraphs) {
  if (++measured_ % kFlowsPerScratchDocument == 0) {
    endScratch();
    beginScratch();
  }
  // No colours in the paragraphs: the writer is never asked.
  pdflib::generator::XhtmlHandler handler(dict_, [](const std::string& color) { return color; });
  auto flow = pdflib::generator::FlowText::prepare(pdf_trees::packingSlipBody(paragraphs), "xhtml",
                                                   true, handler);
  flow.complete(pdflib::Value(), "", dict_.stylesheet);
  const std::int64_t handle = wrapper_.create_textflow(flow.text, flow.createOptions);
  const auto& frame = pdf_trees::kBodyFrame;
  const double width = DoubleExtension::toPrecisionV1(frame.urx - frame.llx, 6);
  const double height = DoubleExtension::toPrecisionV1(frame.ury - frame.lly, 6);
  return wrapper_.fit_textflow(handle, 0, 0, width, height,
                               std::string(pdf_trees::kBodyFitOptions) + " blind=true") ==
         "_stop";
}
