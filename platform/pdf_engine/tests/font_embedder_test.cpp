#include "font_embedder.hpp"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <zlib.h>

#include "font_file.hpp"

namespace pdf_engine {
namespace {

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

// The font file and its Unicode map leave the engine already Flate-compressed and marked to be
// written as they are: the linearizing writer would otherwise compress a font once more for
// every page that uses it.
TEST(FontEmbedder, FontStreamsAreCompressedOnceAndWrittenAsTheyAre) {
  const FontFile font("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  QPDF pdf;
  pdf.emptyPDF();
  const FontEmbedder::GlyphUse glyphs = {{font.glyph(U'A'), U'A'}, {font.glyph(U'b'), U'b'}};
  QPDFObjectHandle type0 = FontEmbedder::embed(pdf, font, glyphs, true);

  QPDFObjectHandle fontFile = type0.getKey("/DescendantFonts")
                                  .getArrayItem(0)
                                  .getKey("/FontDescriptor")
                                  .getKey("/FontFile2");
  QPDFObjectHandle toUnicode = type0.getKey("/ToUnicode");
  for (QPDFObjectHandle stream : {fontFile, toUnicode}) {
    ASSERT_TRUE(stream.isStream());
    EXPECT_TRUE(stream.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode"));
    EXPECT_FALSE(stream.getFilterOnWrite());
  }
  const std::string subset = inflated(fontFile);
  ASSERT_FALSE(subset.empty());
  EXPECT_EQ(subset.substr(0, 4), std::string("\0\1\0\0", 4));  // a TrueType file
  EXPECT_EQ(static_cast<long long>(subset.size()), fontFile.getDict().getKey("/Length1").getIntValue());
  EXPECT_NE(inflated(toUnicode).find("beginbfchar"),
            std::string::npos);
}

}  // namespace
}  // namespace pdf_engine
