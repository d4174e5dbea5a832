/*
 * Describes a token with no settings of its own: an optional comment, then a children list written
 * even when empty.
 */
#include "pkg_pdflib_tokens/strokefillcontext.hpp"

namespace pdflib::tokens {

const FieldTable<StrokefillcontextFields>& StrokefillcontextFields::table() {
  static const FieldTable<StrokefillcontextFields> table = {
      {"comment", &StrokefillcontextFields::comment, Write::WhenSet, {}},
      {"children", &StrokefillcontextFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
