/*
 * Describes the page fields in one shared table, where every entry but comment is marked Always.
 */
#include "pkg_pdflib_tokens/page.hpp"

namespace pdflib::tokens {

const FieldTable<PageFields>& PageFields::table() {
  // The member is template_ because template is a C++ keyword, but its table name stays
  // "template". Size defaults to 595.0 by 842.0, both page numbers to 1, and the box entries to
  // empty text. Options falls back to "topdown=true", which a replacement value must repeat to
  // keep.
  static const FieldTable<PageFields> table = {
      {"width", &PageFields::width, Write::Always, FieldDefault::real(595.0)},
      {"height", &PageFields::height, Write::Always, FieldDefault::real(842.0)},
      {"master", &PageFields::master, Write::Always, FieldDefault::text("")},
      {"masterpage", &PageFields::masterpage, Write::Always, FieldDefault::integer(1)},
      {"masterpages", &PageFields::masterpages, Write::Always, FieldDefault::text("")},
      {"template", &PageFields::template_, Write::Always, FieldDefault::text("")},
      {"templatepage", &PageFields::templatepage, Write::Always, FieldDefault::integer(1)},
      {"options", &PageFields::options, Write::Always, FieldDefault::text("topdown=true")},
      {"mediabox", &PageFields::mediabox, Write::Always, FieldDefault::text("")},
      {"cropbox", &PageFields::cropbox, Write::Always, FieldDefault::text("")},
      {"trimbox", &PageFields::trimbox, Write::Always, FieldDefault::text("")},
      {"bleedbox", &PageFields::bleedbox, Write::Always, FieldDefault::text("")},
      {"artbox", &PageFields::artbox, Write::Always, FieldDefault::text("")},
      {"comment", &PageFields::comment, Write::WhenSet, {}},
      {"children", &PageFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
