/*
 * Describes the blocks fields, pairing each name with its member, write mode and default in one
 * shared table.
 */
#include "pkg_pdflib_tokens/blocks.hpp"

namespace pdflib::tokens {

const FieldTable<BlocksFields>& BlocksFields::table() {
  // Display switches default to false, bleed to 0.0 and fontsize to 10.0; options and comment have
  // no default and are marked WhenSet.
  static const FieldTable<BlocksFields> table = {
      {"bleed", &BlocksFields::bleed, Write::Always, FieldDefault::real(0.0)},
      {"showgrid", &BlocksFields::showgrid, Write::Always, FieldDefault::flag(false)},
      {"showlayout", &BlocksFields::showlayout, Write::Always, FieldDefault::flag(false)},
      {"showpageboxes", &BlocksFields::showpageboxes, Write::Always, FieldDefault::flag(false)},
      {"fontname", &BlocksFields::fontname, Write::Always, FieldDefault::text("")},
      {"fontsize", &BlocksFields::fontsize, Write::Always, FieldDefault::real(10.0)},
      {"options", &BlocksFields::options, Write::WhenSet, {}},
      {"comment", &BlocksFields::comment, Write::WhenSet, {}},
      {"children", &BlocksFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
