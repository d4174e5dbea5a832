#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Line join of a stroke; the position is the PDF line-join number.
enum class LineJoin { miter, round, bevel };

template <>
struct EnumNames<LineJoin> {
  static constexpr std::string_view name = "LineJoin";
  static constexpr std::array<std::string_view, 3> members = {"miter", "round", "bevel"};
};

}  // namespace pdflib
