#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Page box of an imported page that a Block uses.
enum class BoxUseType { media, crop, bleed, trim, art, undefined };

template <>
struct EnumNames<BoxUseType> {
  static constexpr std::string_view name = "BoxUseType";
  static constexpr std::array<std::string_view, 6> members = {"media", "crop", "bleed",
                                                              "trim",  "art",  "undefined"};
};

}  // namespace pdflib
