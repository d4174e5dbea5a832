/*
 * Describes the loadtemplate fields, with the same names, write modes and defaults as
 * loadmasterpage but in a table of its own, so the two must be changed separately.
 */
#include "pkg_pdflib_tokens/loadtemplate.hpp"

namespace pdflib::tokens {

const FieldTable<LoadtemplateFields>& LoadtemplateFields::table() {
  static const FieldTable<LoadtemplateFields> table = {
      {"name", &LoadtemplateFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &LoadtemplateFields::filename, Write::Always, FieldDefault::text("")},
      {"options", &LoadtemplateFields::options, Write::WhenSet, {}},
      {"comment", &LoadtemplateFields::comment, Write::WhenSet, {}},
      {"children", &LoadtemplateFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
