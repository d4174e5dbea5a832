#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Horizontal fit position: 0, 50 or 100 percent, other for any other value.
enum class HorizontalFitPosition { left, center, right, other };

template <>
struct EnumNames<HorizontalFitPosition> {
  static constexpr std::string_view name = "HorizontalFitPosition";
  static constexpr std::array<std::string_view, 4> members = {"left", "center", "right", "other"};
};

}  // namespace pdflib
