#include "pkg_pdflib/generator/tokens/templatetext.hpp"

#include <stdexcept>

#include "pkg_core/double_extension.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

namespace {

double rounded(double value) { return DoubleExtension::toPrecisionV1(value, 6); }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

vx::Future<void> Templatetext::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  DictData& d = c.dictData;
  w.save();
  XhtmlHandler handler(c);
  FlowText flow = FlowText::prepare(FlowText::cdataTexts(children(), "Templatetext '" + name + "'"),
                                    flowtype, false, handler);
  ScriptableVariable variable(JsonMap{}, c);
  const std::string createOptions =
      textoptions.isText() ? variable.getOptions(textoptions) : std::string();
  flow.complete(textoptions, createOptions, d.stylesheet);
  const std::string fitOptions = variable.getOptions(options);

  // A template whose document or page could not be opened was reported then; its Blocks stay
  // empty and the page goes on.
  if (useBlock && template_fill::templatePageMissing(c, parent())) return vx::Future<void>::value();
  if (!useBlock && d.templateHandles.valueOr(templateName, 0) == -1)
    return vx::Future<void>::value();
  if (useBlock) {
    // The create options lead the text as its first inline option list, opened by "<" whatever
    // character opens the later ones.
    w.fill_textblock(d.templatePageHandle, name,
                     "<" + trimmed(flow.createOptions) + ">" + flow.text, fitOptions);
    return vx::Future<void>::value();
  }

  std::string key = templateName;
  if (key.empty()) {
    if (d.templateBlocks.empty()) throw vx::StateError("No template is loaded");
    key = d.templateBlocks.begin()->first;
  }
  const DictData::BlockMap* blocks = d.templateBlocks.find(key);
  if (blocks == nullptr) throw std::runtime_error("Block for " + templateName + " not found.");
  const std::shared_ptr<PdiBlock>* block = blocks->find(name);
  if (block == nullptr) {
    std::string available;
    for (const auto& [field, unused] : *blocks)
      available += (available.empty() ? "" : ", ") + field;
    throw std::runtime_error("Block " + name + " from " + templateName +
                             " not found. Available blocks: (" + available + ")");
  }
  PdiBlock& b = **block;
  const double llx = rounded(b.getLLX());
  double lly = rounded(b.getLLY());
  const double urx = rounded(b.getURX());
  double ury = rounded(b.getURY());
  if (c.pageTopdown) {
    // A Block's rectangle counts from the bottom of the template page, which the page places at
    // its lower-left corner; on a top-down page y counts from the top.
    const double height = d.mediaBox.size.height;
    lly = height - lly;
    ury = height - ury;
  }
  const std::int64_t handle = w.create_textflow(flow.text, flow.createOptions);
  if (handle < 0) throw std::runtime_error("Could not create textflow from " + flow.text);
  if (w.fit_textflow(handle, llx, lly, urx, ury, fitOptions) == "_boxempty") {
    throw std::runtime_error("Textframe without dimensions (or frame too small?)");
  }
  if (!name.empty()) d.textflowHandles.set(name, handle);
  return vx::Future<void>::value();
}

vx::Future<void> Templatetext::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
