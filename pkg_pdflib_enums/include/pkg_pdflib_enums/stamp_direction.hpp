#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Direction of a stamp Block's text.
enum class StampDirection { ll2ur, ul2lr, none };

template <>
struct EnumNames<StampDirection> {
  static constexpr std::string_view name = "StampDirection";
  static constexpr std::array<std::string_view, 3> members = {"ll2ur", "ul2lr", "none"};
};

}  // namespace pdflib
