/*
 * Tries a colour text as RGB, then as CMYK, and makes a spot colour of it when both parsers throw.
 * A text such as "rgb(1, 2)", which lacks an item, therefore ends as a spot colour that carries
 * the text unchanged.
 */
#include "pkg_pdflib/generator/mixins/color_parser_mixin.hpp"

#include <string>

#include "pkg_pdflib/vo/spot_color.hpp"

namespace pdflib::generator {

std::unique_ptr<IColor> ColorParserMixin::parseColor(std::string_view text, double alpha,
                                                     double tint) {
  try {
    return std::make_unique<RgbColor>(parseRgb(text, alpha, tint));
  } catch (const std::exception&) {
  }
  try {
    return std::make_unique<CmykColor>(parseCmyk(text, alpha, tint));
  } catch (const std::exception&) {
  }
  return std::make_unique<SpotColor>(alpha, tint, std::string(text));
}

}  // namespace pdflib::generator
