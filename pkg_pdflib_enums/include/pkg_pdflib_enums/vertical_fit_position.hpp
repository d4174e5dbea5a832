#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Vertical fit position: 0, 50 or 100 percent, other for any other value.
enum class VerticalFitPosition { bottom, middle, top, other };

template <>
struct EnumNames<VerticalFitPosition> {
  static constexpr std::string_view name = "VerticalFitPosition";
  static constexpr std::array<std::string_view, 4> members = {"bottom", "middle", "top", "other"};
};

}  // namespace pdflib
