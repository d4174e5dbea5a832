/*
 * Describes a grouping token whose JSON adds only an optional comment and an always present
 * children list.
 */
#include "pkg_pdflib_tokens/templates.hpp"

namespace pdflib::tokens {

const FieldTable<TemplatesFields>& TemplatesFields::table() {
  static const FieldTable<TemplatesFields> table = {
      {"comment", &TemplatesFields::comment, Write::WhenSet, {}},
      {"children", &TemplatesFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
