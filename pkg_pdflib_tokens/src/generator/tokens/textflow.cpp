/*
 * Pairs the JSON keys of a textflow token with their members, write rules and reader defaults.
 */
#include "pkg_pdflib_tokens/textflow.hpp"

namespace pdflib::tokens {

const FieldTable<TextflowFields>& TextflowFields::table() {
  // WhenSet looks at whether a value was given, not at its size: a corner set to 0.0 is written,
  // while an unset one has no key. The flowtype falls back to "xhtml".
  static const FieldTable<TextflowFields> table = {
      {"name", &TextflowFields::name, Write::Always, FieldDefault::text("")},
      {"llx", &TextflowFields::llx, Write::WhenSet, {}},
      {"lly", &TextflowFields::lly, Write::WhenSet, {}},
      {"urx", &TextflowFields::urx, Write::WhenSet, {}},
      {"ury", &TextflowFields::ury, Write::WhenSet, {}},
      {"rotate", &TextflowFields::rotate, Write::Always, FieldDefault::real(0.0)},
      {"flowtype", &TextflowFields::flowtype, Write::Always, FieldDefault::text("xhtml")},
      {"textoptions", &TextflowFields::textoptions, Write::WhenSet, {}},
      {"options", &TextflowFields::options, Write::WhenSet, {}},
      {"comment", &TextflowFields::comment, Write::WhenSet, {}},
      {"children", &TextflowFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
