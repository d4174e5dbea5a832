#pragma once

#include <memory>
#include <string_view>

#include "pkg_pdflib/generator/interfaces/i_color.hpp"
#include "pkg_pdflib/generator/mixins/cmyk_color_parser_mixin.hpp"
#include "pkg_pdflib/generator/mixins/rgb_color_parser_mixin.hpp"

namespace pdflib::generator {

// The one reader of every colour text of the player: RGB, else CMYK, else a spot colour name.
class ColorParserMixin : public RgbColorParserMixin, public CmykColorParserMixin {
 public:
  // Never fails.
  static std::unique_ptr<IColor> parseColor(std::string_view text, double alpha, double tint);
};

}  // namespace pdflib::generator
