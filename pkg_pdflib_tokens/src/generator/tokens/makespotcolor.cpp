/*
 * Describes the makespotcolor fields in one shared table, built on first use.
 */
#include "pkg_pdflib_tokens/makespotcolor.hpp"

namespace pdflib::tokens {

const FieldTable<MakespotcolorFields>& MakespotcolorFields::table() {
  // The colour components have text defaults, not numeric ones, so an untouched component is empty
  // text and not 0. Alpha is the one numeric default, 1.0.
  static const FieldTable<MakespotcolorFields> table = {
      {"name", &MakespotcolorFields::name, Write::Always, FieldDefault::text("")},
      {"c", &MakespotcolorFields::c, Write::Always, FieldDefault::text("")},
      {"m", &MakespotcolorFields::m, Write::Always, FieldDefault::text("")},
      {"y", &MakespotcolorFields::y, Write::Always, FieldDefault::text("")},
      {"k", &MakespotcolorFields::k, Write::Always, FieldDefault::text("")},
      {"spot", &MakespotcolorFields::spot, Write::Always, FieldDefault::text("")},
      {"alpha", &MakespotcolorFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"comment", &MakespotcolorFields::comment, Write::WhenSet, {}},
      {"children", &MakespotcolorFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
