/*
 * Frames the parent's box: fills the area within the borders if asked to, then strokes up to four
 * sides, each with its own thickness, colour and opacity. The drawing is all done in onBegin, with
 * the top side near y 0 and the bottom side near y = height. The save made there is undone only in
 * onEnd, so the line styles, opacity and any shift of the origin remain in force between the two
 * calls.
 */
#include "pkg_pdflib/generator/tokens/border.hpp"

#include <memory>

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_interfaces/i_token_with_border.hpp"

namespace pdflib::generator {

namespace {

double rounded(double value) { return DoubleExtension::toPrecisionV1(value, 6); }

struct Side {
  double thickness;
  std::unique_ptr<IColor> colour;
  double x1, y1, x2, y2;
};

}  // namespace

vx::Future<void> Border::onBegin() {
  ScriptController& c = controller();
  IToken* parentToken = parent();
  const auto* framed = dynamic_cast<const ITokenWithBorder*>(parentToken);
  // Thrown before save, so a parent without a box leaves the graphics state balanced.
  if (framed == nullptr) {
    throw JsonTypeError("Border: its parent " +
                        (parentToken ? tokenTypeText(parentToken->type()) : std::string("(none)")) +
                        " has no box to frame");
  }
  PdflibWrapper& w = c.wrapper;
  w.save();
  w.setlinejoin(0);
  // Butt caps end a line exactly at its end point, so the sides neither stick out of the box nor
  // run into each other at the corners.
  w.setlinecap(0);

  ScriptableVariable variable(JsonMap{}, c);
  // A side's own value wins unless it is null. Zero counts as a value: a common thickness of 2
  // with a top thickness of 0 gives a box without its top line.
  const auto own = [&](const Value& side, const Value& common) {
    return variable.getDouble(side.isNull() ? common : side);
  };
  const double width = variable.getDouble(framed->width());
  const double height = variable.getDouble(framed->height());
  const double fill = variable.getDouble(fillAlpha);
  const double top = own(borderThicknessTop, borderThickness);
  const double bottom = own(borderThicknessBottom, borderThickness);
  const double left = own(borderThicknessLeft, borderThickness);
  const double right = own(borderThicknessRight, borderThickness);
  const double alphaTop = own(borderAlphaTop, borderAlpha);
  const double alphaBottom = own(borderAlphaBottom, borderAlpha);
  const double alphaLeft = own(borderAlphaLeft, borderAlpha);
  const double alphaRight = own(borderAlphaRight, borderAlpha);

  // A common colour wins over the sides' own colours.
  const bool common = !borderColor.empty();
  // A stroke spreads evenly to both sides of its path, so each path is moved inwards by half its
  // thickness. With height 100 and a bottom thickness of 4 the line runs at y 98 and covers 96 to
  // 100. Left and right span only the gap between top and bottom, so translucent sides do not
  // overlap and darken the corners.
  Side sides[] = {
      {top, ColorParserMixin::parseColor(common ? borderColor : borderColorTop, alphaTop, 1), 0,
       top / 2, width, top / 2},
      {bottom,
       ColorParserMixin::parseColor(common ? borderColor : borderColorBottom, alphaBottom, 1), 0,
       height - bottom / 2, width, height - bottom / 2},
      {left, ColorParserMixin::parseColor(common ? borderColor : borderColorLeft, alphaLeft, 1),
       left / 2, top, left / 2, height - bottom},
      {right, ColorParserMixin::parseColor(common ? borderColor : borderColorRight, alphaRight, 1),
       width - right / 2, top, width - right / 2, height - bottom},
  };

  // Text frames and flows draw their box from the origin downwards; placed files leave the origin
  // at the box's lower corner.
  const TokenType kind = parentToken->type();
  if (c.pageTopdown && kind != TokenType::Textframe && kind != TokenType::Textflow &&
      kind != TokenType::Templatetext) {
    // In topdown coordinates a negative shift goes up, so the origin moves from the box's lower
    // corner to its upper one, where the coordinates above expect it.
    w.translate(0, -height);
  }

  if (!fillColor.empty() && fill != 0) {
    const auto colour = ColorParserMixin::parseColor(fillColor, fill, 1);
    w.set_gstate(w.create_gstate("opacityfill=" + shortestDecimal(fill)));
    colour->setColor(c, "fill");
    // The fill stops at the inner edges of the borders, so it does not show through translucent
    // sides.
    const double innerRight = rounded(width - right);
    const double innerBottom = rounded(height - bottom);
    w.moveto(left, top);
    w.lineto(innerRight, top);
    w.lineto(innerRight, innerBottom);
    w.lineto(left, innerBottom);
    w.lineto(left, top);
    w.fill();
  }

  for (const Side& side : sides) {
    // PDF takes a line width of 0 as the thinnest line the device can draw, so a side without
    // thickness must be skipped, not stroked.
    if (side.thickness == 0) continue;
    // An opacity of 0 leaves the stroke opacity as it was: the line is drawn, not hidden.
    if (side.colour->alpha() != 0) {
      w.set_gstate(w.create_gstate("opacitystroke=" + shortestDecimal(side.colour->alpha())));
    }
    side.colour->setColor(c, "stroke");
    w.setlinewidth(side.thickness);
    w.moveto(rounded(side.x1), rounded(side.y1));
    w.lineto(rounded(side.x2), rounded(side.y2));
    w.stroke();
  }
  return vx::Future<void>::value();
}

vx::Future<void> Border::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
