/*
 * Pairs the JSON keys of a textframe token with their members, write rules and reader defaults.
 * The table is built on the first call and then shared by reference, so callers see the same rows
 * for the rest of the program.
 */
#include "pkg_pdflib_tokens/textframe.hpp"

namespace pdflib::tokens {

const FieldTable<TextframeFields>& TextframeFields::table() {
  // A frame read from its type alone writes fillAlpha and the five indents as 0.0, but no x, y,
  // width or height. Those four stay absent so that an unset value differs from a zero.
  static const FieldTable<TextframeFields> table = {
      {"name", &TextframeFields::name, Write::Always, FieldDefault::text("")},
      {"x", &TextframeFields::x, Write::WhenSet, {}},
      {"y", &TextframeFields::y, Write::WhenSet, {}},
      {"width", &TextframeFields::width, Write::WhenSet, {}},
      {"height", &TextframeFields::height, Write::WhenSet, {}},
      {"rotate", &TextframeFields::rotate, Write::Always, FieldDefault::real(0.0)},
      {"fillColor", &TextframeFields::fillColor, Write::Always, FieldDefault::text("")},
      {"fillAlpha", &TextframeFields::fillAlpha, Write::Always, FieldDefault::real(0.0)},
      {"indent", &TextframeFields::indent, Write::Always, FieldDefault::real(0.0)},
      {"indentLeft", &TextframeFields::indentLeft, Write::Always, FieldDefault::real(0.0)},
      {"indentTop", &TextframeFields::indentTop, Write::Always, FieldDefault::real(0.0)},
      {"indentRight", &TextframeFields::indentRight, Write::Always, FieldDefault::real(0.0)},
      {"indentBottom", &TextframeFields::indentBottom, Write::Always, FieldDefault::real(0.0)},
      {"flowtype", &TextframeFields::flowtype, Write::Always, FieldDefault::text("xhtml")},
      {"textoptions", &TextframeFields::textoptions, Write::WhenSet, {}},
      {"options", &TextframeFields::options, Write::WhenSet, {}},
      {"dumpVariables", &TextframeFields::dumpVariables, Write::WhenSet, {}},
      {"comment", &TextframeFields::comment, Write::WhenSet, {}},
      {"children", &TextframeFields::children, Write::Always, {}},
  };
  return table;
}

}  // namespace pdflib::tokens
