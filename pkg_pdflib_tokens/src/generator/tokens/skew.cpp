/*
 * Describes the skew fields; sx and sy are marked WhenSet without a default, unlike in scale.
 */
#include "pkg_pdflib_tokens/skew.hpp"

namespace pdflib::tokens {

const FieldTable<SkewFields>& SkewFields::table() {
  static const FieldTable<SkewFields> table = {
      {"sx", &SkewFields::sx, Write::WhenSet, {}},
      {"sy", &SkewFields::sy, Write::WhenSet, {}},
      {"comment", &SkewFields::comment, Write::WhenSet, {}},
      {"children", &SkewFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
