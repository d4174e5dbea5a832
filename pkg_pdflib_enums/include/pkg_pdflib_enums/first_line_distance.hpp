#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// What the distance of a text's first line is measured by.
enum class FirstLineDistance { leading, ascender, capheight, xheight, percentage };

template <>
struct EnumNames<FirstLineDistance> {
  static constexpr std::string_view name = "FirstLineDistance";
  static constexpr std::array<std::string_view, 5> members = {"leading", "ascender", "capheight",
                                                              "xheight", "percentage"};
};

}  // namespace pdflib
