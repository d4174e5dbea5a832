#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Orientation of a page: wider than high, narrower, or neither.
enum class PageOrientation { portrait, landscape, unknown };

template <>
struct EnumNames<PageOrientation> {
  static constexpr std::string_view name = "PageOrientation";
  static constexpr std::array<std::string_view, 3> members = {"portrait", "landscape", "unknown"};
};

}  // namespace pdflib
