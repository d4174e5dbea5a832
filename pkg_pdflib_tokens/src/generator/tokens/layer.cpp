/*
 * Describes the layer fields: a name defaulting to empty text, an optional comment and the
 * children.
 */
#include "pkg_pdflib_tokens/layer.hpp"

namespace pdflib::tokens {

const FieldTable<LayerFields>& LayerFields::table() {
  static const FieldTable<LayerFields> table = {
      {"name", &LayerFields::name, Write::Always, FieldDefault::text("")},
      {"comment", &LayerFields::comment, Write::WhenSet, {}},
      {"children", &LayerFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
