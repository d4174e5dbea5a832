/*
 * Describes the graphicsstates container, whose children, by the token schema, may only be
 * Makegraphicsstate tokens.
 */
#include "pkg_pdflib_tokens/graphicsstates.hpp"

namespace pdflib::tokens {

const FieldTable<GraphicsstatesFields>& GraphicsstatesFields::table() {
  static const FieldTable<GraphicsstatesFields> table = {
      {"comment", &GraphicsstatesFields::comment, Write::WhenSet, {}},
      {"children", &GraphicsstatesFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
