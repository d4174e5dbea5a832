/*
 * Describes the fill fields; alpha and tint are Always entries that default to 1.0, and color
 * defaults to empty text.
 */
#include "pkg_pdflib_tokens/fill.hpp"

namespace pdflib::tokens {

const FieldTable<FillFields>& FillFields::table() {
  static const FieldTable<FillFields> table = {
      {"alpha", &FillFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"tint", &FillFields::tint, Write::Always, FieldDefault::real(1.0)},
      {"color", &FillFields::color, Write::Always, FieldDefault::text("")},
      {"comment", &FillFields::comment, Write::WhenSet, {}},
      {"children", &FillFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
