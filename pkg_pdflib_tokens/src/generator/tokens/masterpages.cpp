/*
 * Describes the masterpages container, whose children, by the token schema, may only be
 * Loadmasterpage tokens.
 */
#include "pkg_pdflib_tokens/masterpages.hpp"

namespace pdflib::tokens {

const FieldTable<MasterpagesFields>& MasterpagesFields::table() {
  static const FieldTable<MasterpagesFields> table = {
      {"comment", &MasterpagesFields::comment, Write::WhenSet, {}},
      {"children", &MasterpagesFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
