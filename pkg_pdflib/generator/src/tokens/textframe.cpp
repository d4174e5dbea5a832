/*
 * Flows text into a frame given by position, width and height, kept clear of its indents and of a
 * Border child's thickness. begin prepares and completes the text, works out the insets, moves and
 * rotates the origin, then creates the flow and fits it. onBegin turns exceptions into a failed
 * future, and onEnd restores the graphics state. The handle of a named flow stays in dictData.
 */
#include "pkg_pdflib/generator/tokens/textframe.hpp"

#include <optional>
#include <stdexcept>
#include <vector>

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_tokens/border.hpp"

namespace pdflib::generator {

namespace {

double rounded(double value) { return DoubleExtension::toPrecisionV1(value, 6); }

}  // namespace

vx::Future<void> Textframe::onBegin() {
  try {
    begin();
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
  return vx::Future<void>::value();
}

void Textframe::begin() {
  ScriptController& control = controller();
  PdflibWrapper& pdf = control.wrapper;
  pdf.save();
  XhtmlHandler handler(control);
  const std::vector<std::string> texts =
      FlowText::cdataTexts(children(), "Textframe '" + name + "'");
  PreparedTextflow flow(pdf, texts, flowtype, textoptions, control.dictData.stylesheet, false,
                        handler);
  ScriptableVariable variable(JsonMap{}, control);
  const std::string createOptions =
      textoptions.isText() ? variable.getOptions(textoptions) : std::string();
  flow.complete(createOptions);

  // The right and bottom insets repeat the left and top thicknesses of the border.
  const tokens::Border* border = nullptr;
  // The first Border among the direct children counts. The failed cast of the last child leaves
  // `border` null when there is none.
  for (const TokenPtr& child : children()) {
    if ((border = dynamic_cast<const tokens::Border*>(child.get()))) break;
  }
  double top = 0;
  double left = 0;
  if (border != nullptr) {
    // A side without a thickness of its own takes the general borderThickness.
    top = variable.getDouble(border->borderThicknessTop.isNull() ? border->borderThickness
                                                                 : border->borderThicknessTop);
    left = variable.getDouble(border->borderThicknessLeft.isNull() ? border->borderThickness
                                                                   : border->borderThicknessLeft);
  }

  // The qualifier is needed: a plain x in this initializer would name the local variable being
  // declared, not the field.
  const double x = variable.getDouble(TextframeFields::x);
  const double y = variable.getDouble(TextframeFields::y);
  const double frameWidth = variable.getDouble(TextframeFields::width);
  const double frameHeight = variable.getDouble(TextframeFields::height);
  const double angle = variable.getDouble(rotate);
  const std::string fitOptions = variable.getOptions(options);

  // The frame's corner becomes the origin and the pivot of the rotation, so the box below is
  // measured from 0, 0.
  pdf.translate(x, y);
  pdf.rotate(angle);
  const std::int64_t handle = flow.create(name);

  double llx = indentLeft;
  double lly = indentTop;
  double urx = rounded(frameWidth - indentRight);
  double ury = rounded(frameHeight - indentBottom);
  if (border != nullptr) {
    // With a frame width of 200, indents of 5 and a left thickness of 2, the text runs from 5 + 2
    // = 7 to 200 - (5 + 2) = 193.
    llx = rounded(indentLeft + left);
    lly = rounded(indentTop + top);
    urx = rounded(frameWidth - (indentRight + left));
    ury = rounded(frameHeight - (indentBottom + top));
  }
  // An empty box is an error at every library version here, whereas Textflow tests the version
  // first.
  if (pdf.fit_textflow(handle, llx, lly, urx, ury, fitOptions) == "_boxempty") {
    throw std::runtime_error("Textframe without dimensions (or frame too small?)");
  }
  // A flow without a name is never asked for again: its memory goes now, not with the document.
  if (!name.empty())
    control.dictData.textflowHandles.set(name, handle);
  else
    pdf.delete_textflow(handle);
}

vx::Future<void> Textframe::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
