#pragma once

#include <string_view>

#include "pkg_pdflib/vo/cmyk_color.hpp"

namespace pdflib::generator {

// Reads "cmyk(c, m, y, k)" and "cmyk c m y k" texts.
class CmykColorParserMixin {
 public:
  // Throws vx::ArgumentError "Unhandled color" for other texts, vx::RangeError for missing items.
  static CmykColor parseCmyk(std::string_view text, double alpha, double tint);
};

}  // namespace pdflib::generator
