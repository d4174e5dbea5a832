#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// What the distance of a text's last line is measured by.
enum class LastLineDistance { leading, ascender, capheight, xheight, percentage, descender };

template <>
struct EnumNames<LastLineDistance> {
  static constexpr std::string_view name = "LastLineDistance";
  static constexpr std::array<std::string_view, 6> members = {"leading", "ascender",   "capheight",
                                                              "xheight", "percentage", "descender"};
};

}  // namespace pdflib
