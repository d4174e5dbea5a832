/*
 * Gives the tab treatments their texts for the generic helpers in enum_names.hpp.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// How a Block's text treats horizontal tabs.
enum class HorTabMethod { relative, typewriter, ruler, undefined };

template <>
struct EnumNames<HorTabMethod> {
  static constexpr std::string_view name = "HorTabMethod";
  // enumByName casts a text's index to the member, so "ruler" must stay at 2.
  static constexpr std::array<std::string_view, 4> members = {"relative", "typewriter", "ruler",
                                                              "undefined"};
};

}  // namespace pdflib
