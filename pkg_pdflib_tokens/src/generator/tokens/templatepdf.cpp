/*
 * Pairs the JSON keys of a templatepdf token with their members and reader defaults.
 */
#include "pkg_pdflib_tokens/templatepdf.hpp"

namespace pdflib::tokens {

const FieldTable<TemplatepdfFields>& TemplatepdfFields::table() {
  // A missing page becomes the whole number 1 and a missing alpha the real 1.0; the JSON text
  // keeps them apart, so changing a default's kind changes the output.
  static const FieldTable<TemplatepdfFields> table = {
      {"name", &TemplatepdfFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &TemplatepdfFields::filename, Write::Always, FieldDefault::text("")},
      {"page", &TemplatepdfFields::page, Write::Always, FieldDefault::integer(1)},
      {"fitoptions", &TemplatepdfFields::fitoptions, Write::WhenSet, {}},
      {"alpha", &TemplatepdfFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"comment", &TemplatepdfFields::comment, Write::WhenSet, {}},
      {"children", &TemplatepdfFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
