/*
 * Flows text into a rectangle given by two corners, optionally rotated. begin prepares the text,
 * completes it with the create options, moves the origin, then creates and fits the textflow;
 * onBegin turns its exceptions into a failed future. A named flow leaves its handle in dictData
 * for later tokens, and onEnd restores the graphics state saved at the start.
 */
#include "pkg_pdflib/generator/tokens/textflow.hpp"

#include <optional>
#include <stdexcept>
#include <vector>

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Textflow::onBegin() {
  try {
    begin();
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
  return vx::Future<void>::value();
}

void Textflow::begin() {
  ScriptController& control = controller();
  PdflibWrapper& pdf = control.wrapper;
  pdf.save();
  XhtmlHandler handler(control);
  const std::vector<std::string> texts =
      FlowText::cdataTexts(children(), "Textflow '" + name + "'");
  PreparedTextflow flow(pdf, texts, flowtype, textoptions, control.dictData.stylesheet, true,
                        handler);

  ScriptableVariable variable(JsonMap{}, control);
  const double x = variable.getDouble(llx);
  const double y = variable.getDouble(lly);
  // The origin moves to the lower-left corner below, so the box needs a size instead of a second
  // corner: llx 50 and urx 250 give a width of 200.
  const double width = DoubleExtension::toPrecisionV1(variable.getDouble(urx) - x, 6);
  const double height = DoubleExtension::toPrecisionV1(variable.getDouble(ury) - y, 6);
  const double angle = variable.getDouble(rotate);
  const std::string fitOptions = variable.getOptions(options);

  const std::string createOptions =
      textoptions.isText() ? variable.getOptions(textoptions) : std::string();
  flow.complete(createOptions);

  // Translating before rotating makes the box turn about its lower-left corner; the other order
  // would swing that corner around the old origin.
  pdf.translate(x, y);
  pdf.rotate(angle);
  const std::int64_t handle = flow.create(name);
  const std::string result = pdf.fit_textflow(handle, 0, 0, width, height, fitOptions);
  // Text that does not fit is left unshown; only a box without room is a fault of the script.
  if (result == "_boxempty" && pdf.get_majorversion() >= 9) {
    throw std::runtime_error("Textframe without dimensions (or frame too small?)");
  }
  // A flow without a name is never asked for again: its memory goes now, not with the document.
  if (!name.empty())
    control.dictData.textflowHandles.set(name, handle);
  else
    pdf.delete_textflow(handle);
}

vx::Future<void> Textflow::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
