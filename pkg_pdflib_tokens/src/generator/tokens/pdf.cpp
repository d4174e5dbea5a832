/*
 * Describes the pdf fields in one shared table, built on first use.
 */
#include "pkg_pdflib_tokens/pdf.hpp"

namespace pdflib::tokens {

const FieldTable<PdfFields>& PdfFields::table() {
  // Page defaults to 1. Rotate, alpha and scale fall back to 0.0, 1.0 and 1.0, but position and
  // size are marked WhenSet and have no default, so an unset width differs from a width of 0.
  static const FieldTable<PdfFields> table = {
      {"filename", &PdfFields::filename, Write::Always, FieldDefault::text("")},
      {"page", &PdfFields::page, Write::Always, FieldDefault::integer(1)},
      {"x", &PdfFields::x, Write::WhenSet, {}},
      {"y", &PdfFields::y, Write::WhenSet, {}},
      {"width", &PdfFields::width, Write::WhenSet, {}},
      {"height", &PdfFields::height, Write::WhenSet, {}},
      {"options", &PdfFields::options, Write::WhenSet, {}},
      {"pdiusebox", &PdfFields::pdiusebox, Write::Always, FieldDefault::text("")},
      {"rotate", &PdfFields::rotate, Write::Always, FieldDefault::real(0.0)},
      {"alpha", &PdfFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"scale", &PdfFields::scale, Write::Always, FieldDefault::real(1.0)},
      {"comment", &PdfFields::comment, Write::WhenSet, {}},
      {"children", &PdfFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
