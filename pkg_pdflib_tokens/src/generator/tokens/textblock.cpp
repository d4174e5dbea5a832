/*
 * Pairs the JSON keys of a textblock token with their members and reader defaults.
 */
#include "pkg_pdflib_tokens/textblock.hpp"

namespace pdflib::tokens {

const FieldTable<TextblockFields>& TextblockFields::table() {
  // The four corners have no default and are left out until set, so a bare token writes only name,
  // orientate "north" and children after its type.
  static const FieldTable<TextblockFields> table = {
      {"name", &TextblockFields::name, Write::Always, FieldDefault::text("")},
      {"llx", &TextblockFields::llx, Write::WhenSet, {}},
      {"lly", &TextblockFields::lly, Write::WhenSet, {}},
      {"urx", &TextblockFields::urx, Write::WhenSet, {}},
      {"ury", &TextblockFields::ury, Write::WhenSet, {}},
      {"orientate", &TextblockFields::orientate, Write::Always, FieldDefault::text("north")},
      {"comment", &TextblockFields::comment, Write::WhenSet, {}},
      {"children", &TextblockFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
