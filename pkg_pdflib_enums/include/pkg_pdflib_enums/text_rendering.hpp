/*
 * Numbers the ways text can be painted so that a member's value is itself the PDF mode number, and
 * pairs each with its text for the helpers in enum_names.hpp.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// PDF text rendering modes 0 to 7 in their standard order; undefined (8) is no mode.
enum class TextRendering {
  fill,
  stroke,
  fillstroke,
  invisible,
  // From here clipping is added: modes 4 to 6 repeat 0 to 2 with the clip, so stroke (1) becomes
  // stroketextandclip (5).
  filltextandclip,
  stroketextandclip,
  fillandstroketextandclip,
  clip,
  undefined
};

template <>
struct EnumNames<TextRendering> {
  static constexpr std::string_view name = "TextRendering";
  // Texts are found by mode number, so inserting one shifts all later modes.
  static constexpr std::array<std::string_view, 9> members = {"fill",
                                                              "stroke",
                                                              "fillstroke",
                                                              "invisible",
                                                              "filltextandclip",
                                                              "stroketextandclip",
                                                              "fillandstroketextandclip",
                                                              "clip",
                                                              "undefined"};
};

}  // namespace pdflib
