/*
 * Describes the text and child list of a cdata token and fills both on construction.
 */
#include "pkg_pdflib_tokens/cdata.hpp"

namespace pdflib::tokens {

const FieldTable<CdataFields>& CdataFields::table() {
  static const FieldTable<CdataFields> table = {
      {"text", &CdataFields::text, Write::Always, {}},
      {"children", &CdataFields::children, Write::Always, {}},
  };
  return table;
}

// The qualifier is needed because the parameters hide the members.
Cdata::Cdata(std::string text, TokenList children) {
  CdataFields::text = std::move(text);
  CdataFields::children = std::move(children);
}

}  // namespace pdflib::tokens
