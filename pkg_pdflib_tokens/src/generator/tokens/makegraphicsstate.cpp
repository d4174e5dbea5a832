/*
 * Describes the makegraphicsstate fields in one shared table; name defaults to empty text, and
 * options is marked WhenSet without a default.
 */
#include "pkg_pdflib_tokens/makegraphicsstate.hpp"

namespace pdflib::tokens {

const FieldTable<MakegraphicsstateFields>& MakegraphicsstateFields::table() {
  static const FieldTable<MakegraphicsstateFields> table = {
      {"name", &MakegraphicsstateFields::name, Write::Always, FieldDefault::text("")},
      {"options", &MakegraphicsstateFields::options, Write::WhenSet, {}},
      {"comment", &MakegraphicsstateFields::comment, Write::WhenSet, {}},
      {"children", &MakegraphicsstateFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
