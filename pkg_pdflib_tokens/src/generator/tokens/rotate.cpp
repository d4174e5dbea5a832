/*
 * Describes the rotate fields; angle is marked WhenSet and has no default, not even 0.
 */
#include "pkg_pdflib_tokens/rotate.hpp"

namespace pdflib::tokens {

const FieldTable<RotateFields>& RotateFields::table() {
  static const FieldTable<RotateFields> table = {
      {"angle", &RotateFields::angle, Write::WhenSet, {}},
      {"comment", &RotateFields::comment, Write::WhenSet, {}},
      {"children", &RotateFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
