/*
 * Describes the fonts container, whose children, by the token schema, may only be Loadfont tokens.
 */
#include "pkg_pdflib_tokens/fonts.hpp"

namespace pdflib::tokens {

const FieldTable<FontsFields>& FontsFields::table() {
  static const FieldTable<FontsFields> table = {
      {"comment", &FontsFields::comment, Write::WhenSet, {}},
      {"children", &FontsFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
