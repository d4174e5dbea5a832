/*
 * Pairs the JSON keys of a triangle token with its three corner points.
 */
#include "pkg_pdflib_tokens/triangle.hpp"

namespace pdflib::tokens {

const FieldTable<TriangleFields>& TriangleFields::table() {
  // No coordinate has a default: a missing one stays missing in the output and is not turned into
  // 0.
  static const FieldTable<TriangleFields> table = {
      {"x", &TriangleFields::x, Write::WhenSet, {}},
      {"y", &TriangleFields::y, Write::WhenSet, {}},
      {"x2", &TriangleFields::x2, Write::WhenSet, {}},
      {"y2", &TriangleFields::y2, Write::WhenSet, {}},
      {"x3", &TriangleFields::x3, Write::WhenSet, {}},
      {"y3", &TriangleFields::y3, Write::WhenSet, {}},
      {"comment", &TriangleFields::comment, Write::WhenSet, {}},
      {"children", &TriangleFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
