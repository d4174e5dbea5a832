/*
 * Pairs the JSON keys of a templatetext token with their members, write rules and reader defaults.
 */
#include "pkg_pdflib_tokens/templatetext.hpp"

namespace pdflib::tokens {

const FieldTable<TemplatetextFields>& TemplatetextFields::table() {
  // Here comment stands before useBlock instead of right before children. Since keys are written
  // in row order, moving it would change the output of tokens that have a comment.
  static const FieldTable<TemplatetextFields> table = {
      {"templateName", &TemplatetextFields::templateName, Write::Always, FieldDefault::text("")},
      {"name", &TemplatetextFields::name, Write::Always, FieldDefault::text("")},
      {"flowtype", &TemplatetextFields::flowtype, Write::Always, FieldDefault::text("xhtml")},
      {"textoptions", &TemplatetextFields::textoptions, Write::WhenSet, {}},
      {"options", &TemplatetextFields::options, Write::WhenSet, {}},
      {"comment", &TemplatetextFields::comment, Write::WhenSet, {}},
      {"useBlock", &TemplatetextFields::useBlock, Write::Always, FieldDefault::flag(false)},
      {"children", &TemplatetextFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
