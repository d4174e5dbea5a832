/*
 * Describes the colors container, which has no settings of its own beyond a comment and its
 * children.
 */
#include "pkg_pdflib_tokens/colors.hpp"

namespace pdflib::tokens {

const FieldTable<ColorsFields>& ColorsFields::table() {
  static const FieldTable<ColorsFields> table = {
      {"comment", &ColorsFields::comment, Write::WhenSet, {}},
      {"children", &ColorsFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
