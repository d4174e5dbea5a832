#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Kind of a Block value, named like the pCOS types it is read from.
// `auto_` is the member named "auto" (a keyword in C++).
enum class OptionType { string, number, auto_, percentage, undefined };

template <>
struct EnumNames<OptionType> {
  static constexpr std::string_view name = "OptionType";
  static constexpr std::array<std::string_view, 5> members = {"string", "number", "auto",
                                                              "percentage", "undefined"};
};

}  // namespace pdflib
