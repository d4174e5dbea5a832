/*
 * Describes the infoblock fields, with the same names, write modes and defaults as the imageblock
 * table. The two tables are separate, so a change here does not reach the other.
 */
#include "pkg_pdflib_tokens/infoblock.hpp"

namespace pdflib::tokens {

const FieldTable<InfoblockFields>& InfoblockFields::table() {
  static const FieldTable<InfoblockFields> table = {
      {"name", &InfoblockFields::name, Write::Always, FieldDefault::text("")},
      {"llx", &InfoblockFields::llx, Write::WhenSet, {}},
      {"lly", &InfoblockFields::lly, Write::WhenSet, {}},
      {"urx", &InfoblockFields::urx, Write::WhenSet, {}},
      {"ury", &InfoblockFields::ury, Write::WhenSet, {}},
      {"orientate", &InfoblockFields::orientate, Write::Always, FieldDefault::text("north")},
      {"comment", &InfoblockFields::comment, Write::WhenSet, {}},
      {"children", &InfoblockFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
