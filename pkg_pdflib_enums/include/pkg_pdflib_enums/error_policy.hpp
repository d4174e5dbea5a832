#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// The PDF library's error policy; every wrapper runs with throwException ("exception").
enum class ErrorPolicy { returnValue, throwException };

template <>
struct EnumNames<ErrorPolicy> {
  static constexpr std::string_view name = "ErrorPolicy";
  static constexpr std::array<std::string_view, 2> members = {"returnValue", "throwException"};
};

// The option value that the member stands for.
constexpr std::string_view optionText(ErrorPolicy policy) {
  return policy == ErrorPolicy::throwException ? "exception" : "return";
}

}  // namespace pdflib
