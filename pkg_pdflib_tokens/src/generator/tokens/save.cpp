/*
 * Describes the save container, which has no settings of its own beyond a comment and its
 * children.
 */
#include "pkg_pdflib_tokens/save.hpp"

namespace pdflib::tokens {

const FieldTable<SaveFields>& SaveFields::table() {
  static const FieldTable<SaveFields> table = {
      {"comment", &SaveFields::comment, Write::WhenSet, {}},
      {"children", &SaveFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
