/*
 * Describes the arc fields in one shared table, built on first use.
 */
#include "pkg_pdflib_tokens/arc.hpp"

namespace pdflib::tokens {

const FieldTable<ArcFields>& ArcFields::table() {
  // The closed flag is the sole entry with a default, false; the geometry is marked WhenSet, with
  // nothing to fall back on.
  static const FieldTable<ArcFields> table = {
      {"x", &ArcFields::x, Write::WhenSet, {}},
      {"y", &ArcFields::y, Write::WhenSet, {}},
      {"radius", &ArcFields::radius, Write::WhenSet, {}},
      {"startAngle", &ArcFields::startAngle, Write::WhenSet, {}},
      {"endAngle", &ArcFields::endAngle, Write::WhenSet, {}},
      {"closed", &ArcFields::closed, Write::Always, FieldDefault::flag(false)},
      {"comment", &ArcFields::comment, Write::WhenSet, {}},
      {"children", &ArcFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
