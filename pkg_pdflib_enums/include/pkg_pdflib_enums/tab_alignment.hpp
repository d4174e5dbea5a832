/*
 * Gives the tab alignments their texts for the generic helpers in enum_names.hpp.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Alignment at a tab position.
enum class TabAlignment { center, decimal, left, right, undefined };

template <>
struct EnumNames<TabAlignment> {
  static constexpr std::string_view name = "TabAlignment";
  // The size 5 is also the first position that enumByIndex refuses.
  static constexpr std::array<std::string_view, 5> members = {"center", "decimal", "left", "right",
                                                              "undefined"};
};

}  // namespace pdflib
