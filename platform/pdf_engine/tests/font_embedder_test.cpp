#include "font_embedder.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <zlib.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <set>

#include "font_file.hpp"

namespace pdf_engine {
namespace {

const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::string inflated(QPDFObjectHandle stream) {
  std::shared_ptr<Buffer> raw = stream.getRawStreamData();
  const std::string packed(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  std::string out(1 << 20, '\0');
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

// Characters the font has, outside Latin-1: Latin Extended-A, Greek and Cyrillic.
std::vector<char32_t> wideCharacters(const FontFile& font, size_t count) {
  std::vector<char32_t> out;
  for (char32_t cp = 0x100; out.size() < count && cp < 0x500; ++cp) {
    if (font.glyph(cp) != 0) out.push_back(cp);
  }
  return out;
}

TEST(GlyphCodes, LatinOneKeepsItsCodesOthersTakeSpareOnes) {
  const FontFile font(kSans);
  GlyphCodes codes;
  struct Case {
    char32_t text;
    int slice;
    int byte;
  };
  const std::vector<Case> cases = {
      {U'A', 0, 'A'}, {U'é', 0, 0xE9},   {U'(', 0, '('},    {U'\u2022', 0, 1}, {U'€', 0, 2},
      {U'A', 0, 'A'}, {U'\u2022', 0, 1}, {U'\u2003', 0, 3}, {U'\u0416', 0, 4},
  };
  for (const Case& c : cases) {
    GlyphCodes::Code code = codes.code(c.text, font.glyph(c.text), 0);
    EXPECT_EQ(code.slice, c.slice) << static_cast<unsigned>(c.text);
    EXPECT_EQ(code.byte, c.byte) << static_cast<unsigned>(c.text);
  }
  // A character the font lacks stays .notdef, in whichever slice the text is in.
  GlyphCodes::Code missing = codes.code(U'\U0001F600', 0, 0);
  EXPECT_EQ(missing.byte, 0);
  EXPECT_TRUE(codes.slices()[0].notdef);
}

// Past 255 glyphs a font goes on in a new slice; codes never collide and every character keeps
// the code it was given first.
TEST(GlyphCodes, ManyGlyphsFillSlicesOfAtMost255) {
  const FontFile font(kSans);
  GlyphCodes codes;
  std::vector<char32_t> text = wideCharacters(font, 300);
  ASSERT_EQ(text.size(), 300u);
  for (char32_t c = U'a'; c <= U'z'; ++c) text.push_back(c);
  std::map<char32_t, GlyphCodes::Code> given;
  for (char32_t c : text) given[c] = codes.code(c, font.glyph(c), 0);
  ASSERT_EQ(codes.slices().size(), 2u);
  EXPECT_EQ(codes.slices()[0].used, 255);
  EXPECT_EQ(codes.slices()[1].used, static_cast<int>(text.size()) - 255);
  std::set<std::pair<int, int>> seen;
  for (const auto& [c, code] : given) {
    EXPECT_NE(code.byte, 0);
    EXPECT_TRUE(seen.emplace(code.slice, code.byte).second) << "code used twice";
    const GlyphCodes::Entry& entry =
        codes.slices()[static_cast<size_t>(code.slice)].entries[code.byte];
    EXPECT_EQ(entry.text, c);
    EXPECT_EQ(entry.glyph, font.glyph(c));
    GlyphCodes::Code again = codes.code(c, font.glyph(c), 1 - code.slice);
    EXPECT_EQ(again.slice, code.slice);
    EXPECT_EQ(again.byte, code.byte);
  }
  // Slice 0 was full when the Latin letters came: they keep their own codes in slice 1.
  EXPECT_EQ(given[U'q'].slice, 1);
  EXPECT_EQ(given[U'q'].byte, 'q');
}

struct Outline {
  std::vector<std::pair<long, long>> points;
  long advance = 0;
  bool operator==(const Outline&) const = default;
};

Outline outlineOf(FT_Face face, unsigned glyph) {
  Outline out;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return out;
  for (int i = 0; i < face->glyph->outline.n_points; ++i) {
    out.points.emplace_back(face->glyph->outline.points[i].x, face->glyph->outline.points[i].y);
  }
  out.advance = face->glyph->metrics.horiAdvance;
  return out;
}

// The embedded program answers each code with the very glyph the page meant, through both cmap
// tables readers use for symbolic fonts: (3,0) at 0xF000 + code and (1,0) at the code. Checked
// on slices that hold composite glyphs and on a second slice, cut down and whole.
TEST(FontEmbedder, ProgramMapsEveryCodeToItsGlyph) {
  const FontFile font(kSans);
  GlyphCodes codes;
  std::vector<char32_t> text = {U'A', U'é', U'Ø', U'€', U'\u2022', U'ﬁ', U'(', U'\\'};
  for (char32_t c : wideCharacters(font, 280)) text.push_back(c);
  for (char32_t c : text) codes.code(c, font.glyph(c), 0);
  ASSERT_EQ(codes.slices().size(), 2u);

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face source = nullptr;
  ASSERT_EQ(FT_New_Face(library, kSans, 0, &source), 0);
  for (bool subset : {true, false}) {
    for (size_t s = 0; s < codes.slices().size(); ++s) {
      const GlyphCodes::Slice& slice = codes.slices()[s];
      const std::string program = FontEmbedder::fontProgram(font, slice, subset);
      FT_Face embedded = nullptr;
      ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                                   static_cast<FT_Long>(program.size()), 0, &embedded),
                0);
      if (subset) {  // the slice's glyphs and the parts of the composite ones
        EXPECT_LT(embedded->num_glyphs, font.glyphCount() / 4);
      }
      for (auto [platform, base] : {std::pair{3, 0xF000}, std::pair{1, 0}}) {
        FT_CharMap chosen = nullptr;
        for (int i = 0; i < embedded->num_charmaps; ++i) {
          if (embedded->charmaps[i]->platform_id == platform &&
              embedded->charmaps[i]->encoding_id == 0) {
            chosen = embedded->charmaps[i];
          }
        }
        ASSERT_NE(chosen, nullptr) << platform;
        ASSERT_EQ(FT_Set_Charmap(embedded, chosen), 0);
        for (unsigned code = 1; code < 256; ++code) {
          const GlyphCodes::Entry& entry = slice.entries[code];
          unsigned glyph = FT_Get_Char_Index(embedded, static_cast<FT_ULong>(base) + code);
          if (entry.glyph == 0) {
            EXPECT_EQ(glyph, 0u) << code;
            continue;
          }
          ASSERT_NE(glyph, 0u) << "slice " << s << " code " << code;
          const Outline expected = outlineOf(source, entry.glyph);
          EXPECT_FALSE(expected.points.empty() && entry.text != U' ');
          EXPECT_EQ(outlineOf(embedded, glyph), expected)
              << "slice " << s << " code " << code << " subset " << subset;
        }
      }
      FT_Done_Face(embedded);
    }
  }
  FT_Done_Face(source);
  FT_Done_FreeType(library);
}

// The simple font of a slice: widths from FirstChar on, a one-byte ToUnicode map, a symbolic
// descriptor; its streams leave the engine Flate-compressed and marked to be written as they are,
// since the linearizing writer would otherwise compress a font again for every page using it.
TEST(FontEmbedder, SliceIsASimpleTrueTypeFontWithWidthsAndUnicode) {
  const FontFile font(kSans);
  QPDF pdf;
  pdf.emptyPDF();
  GlyphCodes codes;
  for (char32_t c : {U'A', U'b', U'€'}) codes.code(c, font.glyph(c), 0);
  QPDFObjectHandle dict = FontEmbedder::embed(pdf, font, codes.slices()[0], 0, true);

  EXPECT_TRUE(dict.getKey("/Subtype").isNameAndEquals("/TrueType"));
  EXPECT_FALSE(dict.hasKey("/Encoding"));
  EXPECT_EQ(dict.getKey("/FirstChar").getIntValue(), 1);  // the euro's spare code
  EXPECT_EQ(dict.getKey("/LastChar").getIntValue(), 'b');
  QPDFObjectHandle widths = dict.getKey("/Widths");
  ASSERT_EQ(widths.getArrayNItems(), 'b');
  EXPECT_NEAR(widths.getArrayItem('A' - 1).getNumericValue(), font.advance(font.glyph(U'A')), 0.01);
  EXPECT_NEAR(widths.getArrayItem(0).getNumericValue(), font.advance(font.glyph(U'€')), 0.01);
  EXPECT_EQ(widths.getArrayItem(2).getNumericValue(), 0);

  QPDFObjectHandle descriptor = dict.getKey("/FontDescriptor");
  EXPECT_EQ(descriptor.getKey("/Flags").getIntValue() & 0x24, 4);  // symbolic, not nonsymbolic
  EXPECT_EQ(descriptor.getKey("/FontName").getName(), dict.getKey("/BaseFont").getName());
  QPDFObjectHandle fontFile = descriptor.getKey("/FontFile2");
  QPDFObjectHandle toUnicode = dict.getKey("/ToUnicode");
  for (QPDFObjectHandle stream : {fontFile, toUnicode}) {
    ASSERT_TRUE(stream.isStream());
    EXPECT_TRUE(stream.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode"));
    EXPECT_FALSE(stream.getFilterOnWrite());
  }
  const std::string program = inflated(fontFile);
  EXPECT_EQ(program.substr(0, 4), std::string("\0\1\0\0", 4));  // a TrueType file
  EXPECT_EQ(static_cast<long long>(program.size()),
            fontFile.getDict().getKey("/Length1").getIntValue());
  const std::string cmap = inflated(toUnicode);
  for (const char* entry : {"<00> <FF>", "<01> <20AC>", "<41> <0041>", "<62> <0062>"}) {
    EXPECT_NE(cmap.find(entry), std::string::npos) << entry << "\n" << cmap;
  }
}

}  // namespace
}  // namespace pdf_engine
