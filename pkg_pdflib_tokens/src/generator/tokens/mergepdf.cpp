/*
 * Describes the mergepdf fields in one shared table.
 */
#include "pkg_pdflib_tokens/mergepdf.hpp"

namespace pdflib::tokens {

const FieldTable<MergepdfFields>& MergepdfFields::table() {
  // The default for page is 0 here but 1 in the pdf token, so the two are not interchangeable.
  // Options has no default and is marked WhenSet, while mergeoptions is an Always entry with a
  // ready-made option string.
  static const FieldTable<MergepdfFields> table = {
      {"filename", &MergepdfFields::filename, Write::Always, FieldDefault::text("")},
      {"page", &MergepdfFields::page, Write::Always, FieldDefault::integer(0)},
      {"pages", &MergepdfFields::pages, Write::Always, FieldDefault::text("")},
      {"allpages", &MergepdfFields::allpages, Write::Always, FieldDefault::flag(false)},
      {"withAnnotations", &MergepdfFields::withAnnotations, Write::Always,
       FieldDefault::flag(false)},
      {"orientation", &MergepdfFields::orientation, Write::Always, FieldDefault::text("unknown")},
      {"options", &MergepdfFields::options, Write::WhenSet, {}},
      {"mergeoptions", &MergepdfFields::mergeoptions, Write::Always,
       FieldDefault::text("adjustpage=true cloneboxes=true")},
      {"comment", &MergepdfFields::comment, Write::WhenSet, {}},
      {"children", &MergepdfFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
