/*
 * Describes the imageblock fields in one shared table. The corner coordinates are marked WhenSet
 * and have no default, while name falls back to empty text and orientate to "north".
 */
#include "pkg_pdflib_tokens/imageblock.hpp"

namespace pdflib::tokens {

const FieldTable<ImageblockFields>& ImageblockFields::table() {
  static const FieldTable<ImageblockFields> table = {
      {"name", &ImageblockFields::name, Write::Always, FieldDefault::text("")},
      {"llx", &ImageblockFields::llx, Write::WhenSet, {}},
      {"lly", &ImageblockFields::lly, Write::WhenSet, {}},
      {"urx", &ImageblockFields::urx, Write::WhenSet, {}},
      {"ury", &ImageblockFields::ury, Write::WhenSet, {}},
      {"orientate", &ImageblockFields::orientate, Write::Always, FieldDefault::text("north")},
      {"comment", &ImageblockFields::comment, Write::WhenSet, {}},
      {"children", &ImageblockFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
