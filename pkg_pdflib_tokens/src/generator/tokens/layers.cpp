/*
 * Describes the layers container, whose children, by the token schema, may only be Makelayer
 * tokens.
 */
#include "pkg_pdflib_tokens/layers.hpp"

namespace pdflib::tokens {

const FieldTable<LayersFields>& LayersFields::table() {
  static const FieldTable<LayersFields> table = {
      {"comment", &LayersFields::comment, Write::WhenSet, {}},
      {"children", &LayersFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
