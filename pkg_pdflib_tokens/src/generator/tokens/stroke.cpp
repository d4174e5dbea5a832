/*
 * Binds each JSON key of a stroke token to its member, write rule and reader default in one shared
 * table.
 */
#include "pkg_pdflib_tokens/stroke.hpp"

namespace pdflib::tokens {

const FieldTable<StrokeFields>& StrokeFields::table() {
  // Row order is key order in the written JSON. Only comment is left out when unset, so a bare
  // stroke still writes weight 1.0 and miterLimit 4.0.
  static const FieldTable<StrokeFields> table = {
      {"weight", &StrokeFields::weight, Write::Always, FieldDefault::real(1.0)},
      {"linecap", &StrokeFields::linecap, Write::Always, FieldDefault::text("butt")},
      {"linejoin", &StrokeFields::linejoin, Write::Always, FieldDefault::text("miter")},
      {"miterLimit", &StrokeFields::miterLimit, Write::Always, FieldDefault::real(4.0)},
      {"alpha", &StrokeFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"tint", &StrokeFields::tint, Write::Always, FieldDefault::real(1.0)},
      {"color", &StrokeFields::color, Write::Always, FieldDefault::text("")},
      {"dashArray", &StrokeFields::dashArray, Write::Always, FieldDefault::text("")},
      {"comment", &StrokeFields::comment, Write::WhenSet, {}},
      {"children", &StrokeFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
