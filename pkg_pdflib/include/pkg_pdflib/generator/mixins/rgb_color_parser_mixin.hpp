#pragma once

#include <string_view>

#include "pkg_pdflib/vo/rgb_color.hpp"

namespace pdflib::generator {

// Reads "#RRGGBB", "#AARRGGBB", "#<hex>", "argb(...)", "rgba(...)" and "rgb(...)" texts.
class RgbColorParserMixin {
 public:
  // Throws vx::ArgumentError "Unhandled color" for other texts, vx::RangeError for missing items.
  static RgbColor parseRgb(std::string_view text, double alpha, double tint);
};

}  // namespace pdflib::generator
