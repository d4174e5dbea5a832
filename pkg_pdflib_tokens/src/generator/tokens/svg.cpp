/*
 * Ties the JSON keys of an svg token to its members, some written every time and some only once
 * set.
 */
#include "pkg_pdflib_tokens/svg.hpp"

namespace pdflib::tokens {

const FieldTable<SvgFields>& SvgFields::table() {
  // Position and size have no default, so a bare svg writes rotate 0.0 and alpha 1.0 but no x, y,
  // width or height.
  static const FieldTable<SvgFields> table = {
      {"name", &SvgFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &SvgFields::filename, Write::Always, FieldDefault::text("")},
      {"x", &SvgFields::x, Write::WhenSet, {}},
      {"y", &SvgFields::y, Write::WhenSet, {}},
      {"width", &SvgFields::width, Write::WhenSet, {}},
      {"height", &SvgFields::height, Write::WhenSet, {}},
      {"rotate", &SvgFields::rotate, Write::Always, FieldDefault::real(0.0)},
      {"alpha", &SvgFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"options", &SvgFields::options, Write::WhenSet, {}},
      {"comment", &SvgFields::comment, Write::WhenSet, {}},
      {"children", &SvgFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
