/*
 * Describes the makelayer fields; name defaults to empty text, while options and comment are
 * marked WhenSet without a default.
 */
#include "pkg_pdflib_tokens/makelayer.hpp"

namespace pdflib::tokens {

const FieldTable<MakelayerFields>& MakelayerFields::table() {
  static const FieldTable<MakelayerFields> table = {
      {"name", &MakelayerFields::name, Write::Always, FieldDefault::text("")},
      {"options", &MakelayerFields::options, Write::WhenSet, {}},
      {"comment", &MakelayerFields::comment, Write::WhenSet, {}},
      {"children", &MakelayerFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
