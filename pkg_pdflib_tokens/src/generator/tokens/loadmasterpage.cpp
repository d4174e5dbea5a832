/*
 * Describes the loadmasterpage fields in one shared table. Name and filename are Always entries
 * defaulting to empty text, while options is marked WhenSet and has no default.
 */
#include "pkg_pdflib_tokens/loadmasterpage.hpp"

namespace pdflib::tokens {

const FieldTable<LoadmasterpageFields>& LoadmasterpageFields::table() {
  static const FieldTable<LoadmasterpageFields> table = {
      {"name", &LoadmasterpageFields::name, Write::Always, FieldDefault::text("")},
      {"filename", &LoadmasterpageFields::filename, Write::Always, FieldDefault::text("")},
      {"options", &LoadmasterpageFields::options, Write::WhenSet, {}},
      {"comment", &LoadmasterpageFields::comment, Write::WhenSet, {}},
      {"children", &LoadmasterpageFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
