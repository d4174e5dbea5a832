/*
 * Helpers for tokens that place a file's content in a box: they resolve the file name, report a
 * missing file, read the insets of a surrounding border and set up the coordinate system. The
 * insets feed two places that have to agree: boxsize shrinks the box by them and enterBox shifts
 * its origin by them. Nothing here saves or restores the graphics state, so that is left to the
 * caller.
 */
#include "placed_file.hpp"

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/token_player.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_tokens/border.hpp"

namespace pdflib::generator::placed_file {

std::string filename(ScriptController& c, const std::string& given, bool pdf) {
  std::string name = given;
  const std::string& base = c.dictData.basePath;
  if (name.starts_with('.') && !base.empty()) {
    std::string rest = name.substr(1);
    // Avoids a double slash: "./a.pdf" gives "/data/a.pdf" for the base "/data/" as well as for
    // "/data".
    if (rest.starts_with('/') && base.ends_with('/')) rest = rest.substr(1);
    name = base + rest;
  }
  // The test is case-sensitive: plan.PDF becomes plan.pdf, just as scan.tif becomes scan.pdf.
  if (pdf && !name.ends_with(".pdf")) {
    const auto dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".pdf";
  }
  return TokenPlayer::doCleanFilename(name);
}

vx::Future<void> reportMissing(ScriptController& c, const std::string& name) {
  return c.dispatchControllerError("File does not exist: " + name).then([&c] {
    return c.dispatchTaskBatchProgression();
  });
}

std::optional<Insets> borderInsets(const TokenList& children, ScriptableVariable& variable) {
  for (const TokenPtr& child : children) {
    if (child->type() != TokenType::Border) continue;
    const auto* border = dynamic_cast<const tokens::BorderFields*>(child.get());
    if (border == nullptr) continue;
    const auto side = [&](const Value& own) {
      return variable.getDouble(own.isNull() ? border->borderThickness : own);
    };
    return Insets{side(border->borderThicknessLeft), side(border->borderThicknessBottom),
                  side(border->borderThicknessTop), side(border->borderThicknessRight)};
  }
  return std::nullopt;
}

std::string boxsize(double width, double height, const std::optional<Insets>& insets) {
  if (insets) {
    // Rounding keeps binary floating-point noise from the subtractions out of the option text. A
    // width of 200 with 5 on the left and right becomes 190.
    const auto round = [](double v) { return DoubleExtension::toPrecisionV1(v, 6); };
    width = round(width - insets->left - insets->right);
    height = round(height - insets->top - insets->bottom);
  }
  return "boxsize={" + shortestDecimal(width) + " " + shortestDecimal(height) + "}";
}

void enterBox(ScriptController& c, const PlacedBox& box) {
  PdflibWrapper& w = c.wrapper;
  // An opacity of exactly 1 leaves the current graphics state as it is.
  if (box.opacity != 1.0) {
    w.set_gstate(w.create_gstate("opacityfill=" + shortestDecimal(box.opacity)));
  }
  double x = box.x;
  double y = box.y;
  if (box.insets) {
    // On a top-down page the y axis points down, so the bottom inset moves the origin down too.
    const double s = c.pageTopdown ? -1 : 1;
    x += box.insets->left;
    y += s * box.insets->bottom;
  }
  // The order matters, as each step works in the system left by the one before: translating first
  // keeps x, y and the insets in the caller's units and directions, and the content then turns and
  // scales about the new origin. With y 100 and a bottom inset of 5, the origin goes to 105, or to
  // 95 on a top-down page.
  w.translate(x, y);
  w.rotate(box.angle);
  if (box.scale) w.scale(*box.scale, *box.scale);
}

void placeInBox(ScriptController& c, const PlacedBox& box, const TokenList& children,
                ScriptableVariable& variable, const std::function<void()>& fit) {
  enterBox(c, box);
  fit();
  // Without a frame there is no inset to take back; the box's position, rotation and scale stay in
  // force after the return.
  if (!box.insets) return;
  const Insets after = *borderInsets(children, variable);
  const double s = c.pageTopdown ? -1 : 1;
  c.wrapper.translate(-after.left, -s * after.bottom);
}

}  // namespace pdflib::generator::placed_file
