/*
 * Describes the annotation fields as a table pairing each name with a member pointer, a write mode
 * and a default.
 */
#include "pkg_pdflib_tokens/annotation.hpp"

namespace pdflib::tokens {

const FieldTable<AnnotationFields>& AnnotationFields::table() {
  // The coordinates, options and comment are marked WhenSet and carry no default, while name,
  // title and annotationType are Always entries with a fallback text.
  static const FieldTable<AnnotationFields> table = {
      {"llx", &AnnotationFields::llx, Write::WhenSet, {}},
      {"lly", &AnnotationFields::lly, Write::WhenSet, {}},
      {"urx", &AnnotationFields::urx, Write::WhenSet, {}},
      {"ury", &AnnotationFields::ury, Write::WhenSet, {}},
      {"name", &AnnotationFields::name, Write::Always, FieldDefault::text("annot_0")},
      {"title", &AnnotationFields::title, Write::Always, FieldDefault::text("")},
      {"options", &AnnotationFields::options, Write::WhenSet, {}},
      {"comment", &AnnotationFields::comment, Write::WhenSet, {}},
      {"annotationType", &AnnotationFields::annotationType, Write::Always,
       FieldDefault::text("Text")},
      {"children", &AnnotationFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
