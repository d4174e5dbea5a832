#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// How a Block's contents are fitted into its rectangle.
// `auto_` is the member named "auto" (a keyword in C++).
enum class FitMethod { nofit, clip, meet, auto_, slice, entire };

template <>
struct EnumNames<FitMethod> {
  static constexpr std::string_view name = "FitMethod";
  static constexpr std::array<std::string_view, 6> members = {"nofit", "clip",  "meet",
                                                              "auto",  "slice", "entire"};
};

}  // namespace pdflib
