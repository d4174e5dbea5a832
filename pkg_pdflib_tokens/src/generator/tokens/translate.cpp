/*
 * Describes a translate token: tx and ty are written only once set, so a bare token yields just
 * type and children.
 */
#include "pkg_pdflib_tokens/translate.hpp"

namespace pdflib::tokens {

const FieldTable<TranslateFields>& TranslateFields::table() {
  static const FieldTable<TranslateFields> table = {
      {"tx", &TranslateFields::tx, Write::WhenSet, {}},
      {"ty", &TranslateFields::ty, Write::WhenSet, {}},
      {"comment", &TranslateFields::comment, Write::WhenSet, {}},
      {"children", &TranslateFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
