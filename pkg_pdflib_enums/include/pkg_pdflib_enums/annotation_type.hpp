/*
 * Lists the annotation kinds and gives each its name as text through EnumNames.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// PDF annotation subtypes; the name is the type handed to the PDF library.
enum class AnnotationType {
  ThreeD,
  Circle,
  FileAttachment,
  FreeText,
  Highlight,
  Ink,
  Line,
  Link,
  Movie,
  Polygon,
  Polyline,
  Popup,
  RichMedia,
  Square,
  Squiggly,
  Stamp,
  StrikeOut,
  Text,
  Underline
};

template <>
struct EnumNames<AnnotationType> {
  static constexpr std::string_view name = "AnnotationType";
  // The 19 names stand in the order of the enumerators. Too small a size does not compile, while
  // too large a one leaves empty names at the end.
  static constexpr std::array<std::string_view, 19> members = {
      "ThreeD",   "Circle", "FileAttachment", "FreeText", "Highlight", "Ink",       "Line",
      "Link",     "Movie",  "Polygon",        "Polyline", "Popup",     "RichMedia", "Square",
      "Squiggly", "Stamp",  "StrikeOut",      "Text",     "Underline"};
};

}  // namespace pdflib
