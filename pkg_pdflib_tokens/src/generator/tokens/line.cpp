/*
 * Describes the line fields in one shared table; the four coordinates are marked WhenSet, so none
 * has a fallback value.
 */
#include "pkg_pdflib_tokens/line.hpp"

namespace pdflib::tokens {

const FieldTable<LineFields>& LineFields::table() {
  static const FieldTable<LineFields> table = {
      {"llx", &LineFields::llx, Write::WhenSet, {}},
      {"lly", &LineFields::lly, Write::WhenSet, {}},
      {"urx", &LineFields::urx, Write::WhenSet, {}},
      {"ury", &LineFields::ury, Write::WhenSet, {}},
      {"comment", &LineFields::comment, Write::WhenSet, {}},
      {"children", &LineFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
