#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Kind of a Block: what it is filled with.
enum class BlockSubType { Text, Image, PDF, undefined };

template <>
struct EnumNames<BlockSubType> {
  static constexpr std::string_view name = "BlockSubType";
  static constexpr std::array<std::string_view, 4> members = {"Text", "Image", "PDF", "undefined"};
};

}  // namespace pdflib
