/*
 * Describes the path fields; path defaults to empty text and clip to false, while options is
 * marked WhenSet without a default.
 */
#include "pkg_pdflib_tokens/path.hpp"

namespace pdflib::tokens {

const FieldTable<PathFields>& PathFields::table() {
  static const FieldTable<PathFields> table = {
      {"path", &PathFields::path, Write::Always, FieldDefault::text("")},
      {"options", &PathFields::options, Write::WhenSet, {}},
      {"clip", &PathFields::clip, Write::Always, FieldDefault::flag(false)},
      {"comment", &PathFields::comment, Write::WhenSet, {}},
      {"children", &PathFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
