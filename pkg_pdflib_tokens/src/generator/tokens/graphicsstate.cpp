/*
 * Describes the graphicsstate fields: a name that defaults to empty text, an optional comment and
 * the children.
 */
#include "pkg_pdflib_tokens/graphicsstate.hpp"

namespace pdflib::tokens {

const FieldTable<GraphicsstateFields>& GraphicsstateFields::table() {
  static const FieldTable<GraphicsstateFields> table = {
      {"name", &GraphicsstateFields::name, Write::Always, FieldDefault::text("")},
      {"comment", &GraphicsstateFields::comment, Write::WhenSet, {}},
      {"children", &GraphicsstateFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
