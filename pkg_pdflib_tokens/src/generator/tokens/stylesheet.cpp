/*
 * Keeps only a comment and children; the style definitions travel as CDATA children, not as keys
 * here.
 */
#include "pkg_pdflib_tokens/stylesheet.hpp"

namespace pdflib::tokens {

const FieldTable<StylesheetFields>& StylesheetFields::table() {
  static const FieldTable<StylesheetFields> table = {
      {"comment", &StylesheetFields::comment, Write::WhenSet, {}},
      {"children", &StylesheetFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
