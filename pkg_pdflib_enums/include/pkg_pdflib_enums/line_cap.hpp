#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Line cap of a stroke; the position is the PDF line-cap number.
enum class LineCap { butt, round, projecting };

template <>
struct EnumNames<LineCap> {
  static constexpr std::string_view name = "LineCap";
  static constexpr std::array<std::string_view, 3> members = {"butt", "round", "projecting"};
};

}  // namespace pdflib
