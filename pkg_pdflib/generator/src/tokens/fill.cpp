/*
 * Sets the fill colour and opacity and tells the enclosing graphics target, if there is one, that
 * it has to be filled.
 */
#include "pkg_pdflib/generator/tokens/fill.hpp"

#include "pkg_core/double_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"
#include "pkg_pdflib/generator/mixins/shape_token.hpp"

namespace pdflib::generator {

vx::Future<void> Fill::onBegin() {
  ScriptController& c = controller();
  const auto colour = ColorParserMixin::parseColor(color, alpha, tint);
  // The opacity travels in a graphics state created on each begin, apart from the colour, which is
  // set by its own call afterwards.
  c.wrapper.set_gstate(c.wrapper.create_gstate(
      "opacityfill=" + shortestDecimal(DoubleExtension::toPrecisionV1(colour->alpha(), 6))));
  colour->setColor(c, "fill");
  // Without a graphics target the colour and opacity stay set all the same.
  if (ITokenGraphics* target = shape_play::target(*this)) target->setMustFill(true);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
