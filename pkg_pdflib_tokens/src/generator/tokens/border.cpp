/*
 * Describes the border fields and builds a border from a colour, a thickness and a set of
 * remaining fields.
 */
#include "pkg_pdflib_tokens/border.hpp"

namespace pdflib::tokens {

const FieldTable<BorderFields>& BorderFields::table() {
  // The general and per-side settings are separate entries, and nothing here copies one to the
  // other. Colours are Always entries defaulting to empty text, while thickness and alpha entries
  // are WhenSet without a default.
  static const FieldTable<BorderFields> table = {
      {"fillColor", &BorderFields::fillColor, Write::Always, FieldDefault::text("")},
      {"fillAlpha", &BorderFields::fillAlpha, Write::WhenSet, {}},
      {"borderThickness", &BorderFields::borderThickness, Write::WhenSet, {}},
      {"borderThicknessTop", &BorderFields::borderThicknessTop, Write::WhenSet, {}},
      {"borderThicknessBottom", &BorderFields::borderThicknessBottom, Write::WhenSet, {}},
      {"borderThicknessLeft", &BorderFields::borderThicknessLeft, Write::WhenSet, {}},
      {"borderThicknessRight", &BorderFields::borderThicknessRight, Write::WhenSet, {}},
      {"borderAlpha", &BorderFields::borderAlpha, Write::WhenSet, {}},
      {"borderAlphaTop", &BorderFields::borderAlphaTop, Write::WhenSet, {}},
      {"borderAlphaBottom", &BorderFields::borderAlphaBottom, Write::WhenSet, {}},
      {"borderAlphaLeft", &BorderFields::borderAlphaLeft, Write::WhenSet, {}},
      {"borderAlphaRight", &BorderFields::borderAlphaRight, Write::WhenSet, {}},
      {"borderColor", &BorderFields::borderColor, Write::Always, FieldDefault::text("")},
      {"borderColorTop", &BorderFields::borderColorTop, Write::Always, FieldDefault::text("")},
      {"borderColorBottom", &BorderFields::borderColorBottom, Write::Always,
       FieldDefault::text("")},
      {"borderColorLeft", &BorderFields::borderColorLeft, Write::Always, FieldDefault::text("")},
      {"borderColorRight", &BorderFields::borderColorRight, Write::Always, FieldDefault::text("")},
      {"comment", &BorderFields::comment, Write::WhenSet, {}},
      {"children", &BorderFields::children, Write::Always, {}},
  };
  return table;
}

// The base takes over fields first and the two assignments follow, so the separate arguments win:
// "red" in fields.borderColor with "blue" as borderColor ends as "blue". An empty borderColor
// replaces the value too.
Border::Border(std::string borderColor, Value borderThickness, BorderFields fields)
    : DataToken(std::move(fields)) {
  BorderFields::borderColor = std::move(borderColor);
  BorderFields::borderThickness = std::move(borderThickness);
}

}  // namespace pdflib::tokens
