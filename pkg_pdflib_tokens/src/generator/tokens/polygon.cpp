/*
 * Describes the polygon fields; points is an Always entry that defaults to empty text.
 */
#include "pkg_pdflib_tokens/polygon.hpp"

namespace pdflib::tokens {

const FieldTable<PolygonFields>& PolygonFields::table() {
  static const FieldTable<PolygonFields> table = {
      {"points", &PolygonFields::points, Write::Always, FieldDefault::text("")},
      {"comment", &PolygonFields::comment, Write::WhenSet, {}},
      {"children", &PolygonFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
