/*
 * Lays out the JSON form of a templateimage token, in the order its keys are written.
 */
#include "pkg_pdflib_tokens/templateimage.hpp"

namespace pdflib::tokens {

const FieldTable<TemplateimageFields>& TemplateimageFields::table() {
  // An absent alpha reads as 1.0 and is written back; fitoptions has no default and stays out
  // until set.
  static const FieldTable<TemplateimageFields> table = {
      {"name", &TemplateimageFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &TemplateimageFields::filename, Write::Always, FieldDefault::text("")},
      {"fitoptions", &TemplateimageFields::fitoptions, Write::WhenSet, {}},
      {"alpha", &TemplateimageFields::alpha, Write::Always, FieldDefault::real(1.0)},
      {"comment", &TemplateimageFields::comment, Write::WhenSet, {}},
      {"children", &TemplateimageFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
