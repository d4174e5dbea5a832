/*
 * Describes the pdfblock fields in one shared table, built on first use.
 */
#include "pkg_pdflib_tokens/pdfblock.hpp"

namespace pdflib::tokens {

const FieldTable<PdfblockFields>& PdfblockFields::table() {
  // Beyond the name, corners and orientate entries that imageblock also has, this table adds
  // numeric ones with defaults: row and column 0, bleed 3.0, fitboxrotate 0.0 and defaultpdfpage
  // 1. Only the corners and comment are WhenSet.
  static const FieldTable<PdfblockFields> table = {
      {"row", &PdfblockFields::row, Write::Always, FieldDefault::integer(0)},
      {"column", &PdfblockFields::column, Write::Always, FieldDefault::integer(0)},
      {"name", &PdfblockFields::name, Write::Always, FieldDefault::text("")},
      {"llx", &PdfblockFields::llx, Write::WhenSet, {}},
      {"lly", &PdfblockFields::lly, Write::WhenSet, {}},
      {"urx", &PdfblockFields::urx, Write::WhenSet, {}},
      {"ury", &PdfblockFields::ury, Write::WhenSet, {}},
      {"bleed", &PdfblockFields::bleed, Write::Always, FieldDefault::real(3.0)},
      {"orientate", &PdfblockFields::orientate, Write::Always, FieldDefault::text("north")},
      {"fitboxrotate", &PdfblockFields::fitboxrotate, Write::Always, FieldDefault::real(0.0)},
      {"defaultpdfpage", &PdfblockFields::defaultpdfpage, Write::Always, FieldDefault::integer(1)},
      {"comment", &PdfblockFields::comment, Write::WhenSet, {}},
      {"children", &PdfblockFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
