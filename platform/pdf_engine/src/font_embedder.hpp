#pragma once

#include <cstdint>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "font_file.hpp"

namespace pdf_engine {

// Writes one font as a Type0 font over a CIDFontType2 with the Identity-H encoding: the glyph
// ids are the character codes, the widths and a ToUnicode map cover the glyphs that were shown,
// and the embedded file is cut down to those glyphs (glyph ids kept) when `subset` is set.
class FontEmbedder {
 public:
  // glyph id -> the text it stands for (one code point), for the glyphs the document shows.
  using GlyphUse = std::map<uint16_t, char32_t>;

  static QPDFObjectHandle embed(QPDF& pdf, const FontFile& font, const GlyphUse& glyphs,
                                bool subset);
};

}  // namespace pdf_engine
