#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Alignment of the last line of a Block's text.
// `auto_` is the member named "auto" (a keyword in C++).
enum class LastAlignment { left, center, right, justify, auto_, undefined };

template <>
struct EnumNames<LastAlignment> {
  static constexpr std::string_view name = "LastAlignment";
  static constexpr std::array<std::string_view, 6> members = {"left",    "center", "right",
                                                              "justify", "auto",   "undefined"};
};

}  // namespace pdflib
