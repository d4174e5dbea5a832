/*
 * Reads a colour text that starts with "cmyk" into a CmykColor, with each number brought to
 * precision 6.
 */
#include "pkg_pdflib/generator/mixins/cmyk_color_parser_mixin.hpp"

#include "color_items.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/vx_exception.hpp"

namespace pdflib::generator {

CmykColor CmykColorParserMixin::parseCmyk(std::string_view text, double alpha, double tint) {
  // The throw tells parseColor that this text is no CMYK colour, so that it can go on to a spot
  // colour.
  if (!text.starts_with("cmyk")) throw vx::ArgumentError("Unhandled color");
  const auto items = color_items::itemsOf(text);
  // An item that is no number counts as 0, while a missing one throws a RangeError: "cmyk(0.1, x,
  // 0, 1)" gives 0.1, 0, 0, 1, but "cmyk(0.1, 0.2)" fails at index 2.
  const auto component = [&](std::size_t index) {
    return DoubleExtension::toPrecisionV1(color_items::realOr(color_items::at(items, index), 0), 6);
  };
  const double c = component(0);
  const double m = component(1);
  const double y = component(2);
  const double k = component(3);
  return CmykColor(DoubleExtension::toPrecisionV1(alpha, 6),
                   DoubleExtension::toPrecisionV1(tint, 6), c, m, y, k);
}

}  // namespace pdflib::generator
