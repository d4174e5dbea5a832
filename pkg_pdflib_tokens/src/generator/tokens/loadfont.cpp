/*
 * Describes the loadfont fields in one shared table.
 */
#include "pkg_pdflib_tokens/loadfont.hpp"

namespace pdflib::tokens {

const FieldTable<LoadfontFields>& LoadfontFields::table() {
  // Encoding falls back to "unicode" and options to "embedding=true"; options is an Always entry
  // here, unlike in the other load tokens, where it is WhenSet.
  static const FieldTable<LoadfontFields> table = {
      {"name", &LoadfontFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &LoadfontFields::filename, Write::Always, FieldDefault::text("")},
      {"encoding", &LoadfontFields::encoding, Write::Always, FieldDefault::text("unicode")},
      {"options", &LoadfontFields::options, Write::Always, FieldDefault::text("embedding=true")},
      {"comment", &LoadfontFields::comment, Write::WhenSet, {}},
      {"children", &LoadfontFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
