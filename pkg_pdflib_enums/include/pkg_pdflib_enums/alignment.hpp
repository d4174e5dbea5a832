/*
 * Pairs the alignment values with their text names.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Horizontal alignment of a Block's text.
enum class Alignment { left, center, right, justify, undefined };

template <>
struct EnumNames<Alignment> {
  static constexpr std::string_view name = "Alignment";
  // Names follow the enumerators' order; a new value needs its name at the same position and a
  // larger array size.
  static constexpr std::array<std::string_view, 5> members = {"left", "center", "right", "justify",
                                                              "undefined"};
};

}  // namespace pdflib
