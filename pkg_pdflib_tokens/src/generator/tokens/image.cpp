/*
 * Describes the image fields in one shared table, built on first use.
 */
#include "pkg_pdflib_tokens/image.hpp"

namespace pdflib::tokens {

const FieldTable<ImageFields>& ImageFields::table() {
  // Only name, filename and scale have defaults, scale being 1.0. Position, size, rotate and alpha
  // are marked WhenSet, whereas the pdf token gives rotate and alpha defaults of their own.
  static const FieldTable<ImageFields> table = {
      {"name", &ImageFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &ImageFields::filename, Write::Always, FieldDefault::text("")},
      {"x", &ImageFields::x, Write::WhenSet, {}},
      {"y", &ImageFields::y, Write::WhenSet, {}},
      {"width", &ImageFields::width, Write::WhenSet, {}},
      {"height", &ImageFields::height, Write::WhenSet, {}},
      {"rotate", &ImageFields::rotate, Write::WhenSet, {}},
      {"alpha", &ImageFields::alpha, Write::WhenSet, {}},
      {"scale", &ImageFields::scale, Write::Always, FieldDefault::real(1.0)},
      {"options", &ImageFields::options, Write::WhenSet, {}},
      {"comment", &ImageFields::comment, Write::WhenSet, {}},
      {"children", &ImageFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
