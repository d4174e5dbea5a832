/*
 * Describes the scale fields; both factors are Always entries defaulting to 1.0, which leaves
 * sizes unchanged.
 */
#include "pkg_pdflib_tokens/scale.hpp"

namespace pdflib::tokens {

const FieldTable<ScaleFields>& ScaleFields::table() {
  static const FieldTable<ScaleFields> table = {
      {"sx", &ScaleFields::sx, Write::Always, FieldDefault::real(1.0)},
      {"sy", &ScaleFields::sy, Write::Always, FieldDefault::real(1.0)},
      {"comment", &ScaleFields::comment, Write::WhenSet, {}},
      {"children", &ScaleFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
