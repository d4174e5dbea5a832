#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Fit position of a Block's contents, horizontal and vertical together; other for any position off
// the nine named ones.
enum class FitPosition {
  left_bottom,
  left_middle,
  left_top,
  center_bottom,
  center_middle,
  center_top,
  right_bottom,
  right_middle,
  right_top,
  other
};

template <>
struct EnumNames<FitPosition> {
  static constexpr std::string_view name = "FitPosition";
  static constexpr std::array<std::string_view, 10> members = {
      "left_bottom", "left_middle",  "left_top",     "center_bottom", "center_middle",
      "center_top",  "right_bottom", "right_middle", "right_top",     "other"};
};

}  // namespace pdflib
