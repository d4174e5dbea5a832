/*
 * Describes the circle fields in one shared table, where clip alone has a default, false, and the
 * geometry is marked WhenSet.
 */
#include "pkg_pdflib_tokens/circle.hpp"

namespace pdflib::tokens {

const FieldTable<CircleFields>& CircleFields::table() {
  static const FieldTable<CircleFields> table = {
      {"x", &CircleFields::x, Write::WhenSet, {}},
      {"y", &CircleFields::y, Write::WhenSet, {}},
      {"radius", &CircleFields::radius, Write::WhenSet, {}},
      {"clip", &CircleFields::clip, Write::Always, FieldDefault::flag(false)},
      {"comment", &CircleFields::comment, Write::WhenSet, {}},
      {"children", &CircleFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
