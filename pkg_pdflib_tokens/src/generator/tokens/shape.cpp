/*
 * Describes the shape fields; points is marked WhenSet without a default, unlike in polygon and
 * polyline.
 */
#include "pkg_pdflib_tokens/shape.hpp"

namespace pdflib::tokens {

const FieldTable<ShapeFields>& ShapeFields::table() {
  static const FieldTable<ShapeFields> table = {
      {"points", &ShapeFields::points, Write::WhenSet, {}},
      {"comment", &ShapeFields::comment, Write::WhenSet, {}},
      {"children", &ShapeFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
