/*
 * Describes the ellipse fields in one shared table, with a separate radius entry for each axis.
 * Both radii are marked WhenSet, and clip defaults to false.
 */
#include "pkg_pdflib_tokens/ellipse.hpp"

namespace pdflib::tokens {

const FieldTable<EllipseFields>& EllipseFields::table() {
  static const FieldTable<EllipseFields> table = {
      {"x", &EllipseFields::x, Write::WhenSet, {}},
      {"y", &EllipseFields::y, Write::WhenSet, {}},
      {"radiusx", &EllipseFields::radiusx, Write::WhenSet, {}},
      {"radiusy", &EllipseFields::radiusy, Write::WhenSet, {}},
      {"clip", &EllipseFields::clip, Write::Always, FieldDefault::flag(false)},
      {"comment", &EllipseFields::comment, Write::WhenSet, {}},
      {"children", &EllipseFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
