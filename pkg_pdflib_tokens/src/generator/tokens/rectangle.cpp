/*
 * Describes the rectangle fields in one shared table. The corner coordinates and radius are marked
 * WhenSet, so an unset radius has no fallback such as 0, while clip defaults to false.
 */
#include "pkg_pdflib_tokens/rectangle.hpp"

namespace pdflib::tokens {

const FieldTable<RectangleFields>& RectangleFields::table() {
  static const FieldTable<RectangleFields> table = {
      {"llx", &RectangleFields::llx, Write::WhenSet, {}},
      {"lly", &RectangleFields::lly, Write::WhenSet, {}},
      {"urx", &RectangleFields::urx, Write::WhenSet, {}},
      {"ury", &RectangleFields::ury, Write::WhenSet, {}},
      {"radius", &RectangleFields::radius, Write::WhenSet, {}},
      {"clip", &RectangleFields::clip, Write::Always, FieldDefault::flag(false)},
      {"comment", &RectangleFields::comment, Write::WhenSet, {}},
      {"children", &RectangleFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
