/*
 * Describes a pure container token: its JSON holds an optional comment and the children, and no
 * settings.
 */
#include "pkg_pdflib_tokens/templatepage.hpp"

namespace pdflib::tokens {

const FieldTable<TemplatepageFields>& TemplatepageFields::table() {
  static const FieldTable<TemplatepageFields> table = {
      {"comment", &TemplatepageFields::comment, Write::WhenSet, {}},
      {"children", &TemplatepageFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
