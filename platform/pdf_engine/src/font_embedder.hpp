#pragma once

#include <array>
#include <cstdint>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_file.hpp"

namespace pdf_engine {

// The one-byte codes under which a font's characters are shown. A font is written as one or more
// simple fonts ("slices") of up to 255 glyphs each, so text costs one byte per glyph instead of
// two. Code 0 is .notdef in every slice. A character of Latin-1 keeps its own value as code where
// that code is still free, which keeps the content streams readable.
class GlyphCodes {
 public:
  static constexpr int kCodesPerSlice = 255;

  struct Code {
    int slice = 0;
    unsigned char byte = 0;
  };
  struct Entry {
    uint16_t glyph = 0;  // 0: the code is free
    char32_t text = 0;
  };
  struct Slice {
    std::array<Entry, 256> entries{};
    int used = 0;
    bool notdef = false;  // code 0 was shown
  };

  GlyphCodes() : slices_(1) {}

  // The code of `codePoint`, whose glyph is `glyph`, given a code on first use. A character the
  // font lacks (glyph 0) is shown as code 0 of `currentSlice`, so that it needs no font change.
  Code code(char32_t codePoint, uint16_t glyph, int currentSlice);
  const std::vector<Slice>& slices() const { return slices_; }

 private:
  std::unordered_map<char32_t, Code> codes_;
  // The codes of the first 256 characters, looked up directly (slice -1: none yet): most text
  // is made of them.
  std::array<Code, 256> latinCodes_ = [] {
    std::array<Code, 256> codes;
    codes.fill({-1, 0});
    return codes;
  }();
  std::vector<Slice> slices_;
  size_t firstOpen_ = 0;  // slices before it have no free code
};

// Writes one slice of a font as a simple TrueType font: Widths, a ToUnicode map and a font
// program cut down to the slice's glyphs (when `subset` is set) whose own cmap maps the codes to
// them, as a symbolic font: (3,0) at 0xF000 + code and (1,0) at the code.
class FontEmbedder {
 public:
  static QPDFObjectHandle embed(QPDF& pdf, const FontFile& font, const GlyphCodes::Slice& slice,
                                int sliceIndex, bool subset);

  // The font program of a slice: a TrueType file whose cmap maps each used code to its glyph.
  static std::string fontProgram(const FontFile& font, const GlyphCodes::Slice& slice, bool subset);
};

}  // namespace pdf_engine
