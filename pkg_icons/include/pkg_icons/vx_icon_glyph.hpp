#pragma once

#include <string>

// A glyph of an icon font: a code point of a named family, or, for the standard Material set, a
// glyph named by its ligature in one of its styles.
struct VXIconGlyph {
  enum class Style { filled, outlined };

  std::string fontFamily;
  char32_t codePoint = 0;
  std::string name;
  Style style = Style::filled;

  bool isNamed() const { return codePoint == 0; }
  // The font family that draws the glyph ("Material Icons Outlined" for outlined named glyphs).
  std::string pangoFamily() const;
  // The text to lay out: the code point, or the glyph's name that the font's ligatures turn into
  // the glyph.
  std::string text() const;
};
