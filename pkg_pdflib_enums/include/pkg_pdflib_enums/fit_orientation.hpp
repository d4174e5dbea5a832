/*
 * Pairs the orientation values with the texts that the shared lookups in enum_names.hpp read.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Orientation of a Block's contents.
enum class FitOrientation { north, east, south, west, undefined };

template <>
struct EnumNames<FitOrientation> {
  static constexpr std::string_view name = "FitOrientation";
  // west is 3 in both lists; reordering one alone would mislabel members.
  static constexpr std::array<std::string_view, 5> members = {"north", "east", "south", "west",
                                                              "undefined"};
};

}  // namespace pdflib
