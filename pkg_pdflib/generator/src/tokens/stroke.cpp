#include "pkg_pdflib/generator/tokens/stroke.hpp"

#include <iostream>

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"
#include "pkg_pdflib/generator/mixins/shape_token.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

vx::Future<void> Stroke::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  ScriptableVariable variable(JsonMap{}, c);
  w.setlinewidth(variable.getDouble(weight));
  const auto colour = ColorParserMixin::parseColor(color, alpha, tint);
  // A spot colour's alpha may carry more than six decimals; it goes as it is.
  w.set_gstate(w.create_gstate("opacitystroke=" + shortestDecimal(colour->alpha())));
  colour->setColor(c, "stroke");
  w.setlinecap(static_cast<int>(linecap));
  w.setlinejoin(static_cast<int>(linejoin));
  w.setmiterlimit(miterLimit);
  // Exactly two blank-separated parts: dash and gap; anything else keeps the dash setting.
  const auto blank = dashArray.find(' ');
  if (!dashArray.empty() && blank != std::string::npos &&
      dashArray.find(' ', blank + 1) == std::string::npos) {
    w.set_graphics_option("dasharray={" + dashArray + "}");
  }
  ITokenGraphics* target = shape_play::target(*this);
  if (target == nullptr) {
    std::cerr << "no stroke context" << std::endl;
    return vx::Future<void>::value();
  }
  target->setMustStroke(true);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
