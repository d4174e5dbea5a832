#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// How a Block's text is adjusted when it does not fit.
// `auto_` is the member named "auto" (a keyword in C++).
enum class AdjustMethod { auto_, clip, nofit, shrink, split, spread, undefined };

template <>
struct EnumNames<AdjustMethod> {
  static constexpr std::string_view name = "AdjustMethod";
  static constexpr std::array<std::string_view, 7> members = {
      "auto", "clip", "nofit", "shrink", "split", "spread", "undefined"};
};

}  // namespace pdflib
