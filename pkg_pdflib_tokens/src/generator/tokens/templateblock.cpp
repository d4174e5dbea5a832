/*
 * Lays out the JSON form of a templateblock token as one ordered table of keys.
 */
#include "pkg_pdflib_tokens/templateblock.hpp"

namespace pdflib::tokens {

const FieldTable<TemplateblockFields>& TemplateblockFields::table() {
  // The page default is an integer, so it is written as 1 and not 1.0; options appears only once
  // set.
  static const FieldTable<TemplateblockFields> table = {
      {"name", &TemplateblockFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &TemplateblockFields::filename, Write::Always, FieldDefault::text("")},
      {"page", &TemplateblockFields::page, Write::Always, FieldDefault::integer(1)},
      {"options", &TemplateblockFields::options, Write::WhenSet, {}},
      {"comment", &TemplateblockFields::comment, Write::WhenSet, {}},
      {"children", &TemplateblockFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
