/*
 * Gives the font styles their texts for the generic helpers in enum_names.hpp.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Font style of a Block's text.
enum class FontStyle { normal, bold, italic, bolditalic, undefined };

template <>
struct EnumNames<FontStyle> {
  static constexpr std::string_view name = "FontStyle";
  // enumName indexes this list by the member's value, so bolditalic must sit at 3.
  static constexpr std::array<std::string_view, 5> members = {"normal", "bold", "italic",
                                                              "bolditalic", "undefined"};
};

}  // namespace pdflib
