/*
 * Describes the polyline fields; points defaults to empty text and, unlike polygon, there is a
 * clip flag, which defaults to false.
 */
#include "pkg_pdflib_tokens/polyline.hpp"

namespace pdflib::tokens {

const FieldTable<PolylineFields>& PolylineFields::table() {
  static const FieldTable<PolylineFields> table = {
      {"points", &PolylineFields::points, Write::Always, FieldDefault::text("")},
      {"clip", &PolylineFields::clip, Write::Always, FieldDefault::flag(false)},
      {"comment", &PolylineFields::comment, Write::WhenSet, {}},
      {"children", &PolylineFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
