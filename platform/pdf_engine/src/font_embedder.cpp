#include "font_embedder.hpp"

#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstdio>

#include "engine_error.hpp"
#include "pdf_document.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

std::string subsetFontData(const FontFile& font, const FontEmbedder::GlyphUse& glyphs) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw EngineError("Out of memory while subsetting a font");
  hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
  hb_set_add(glyphSet, 0);
  for (const auto& [gid, codePoint] : glyphs) hb_set_add(glyphSet, gid);
  // Glyph ids stay as they are, so the ids already written into the pages need no remapping.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
  // Layout tables serve shaping, which a finished PDF no longer does.
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "DSIG", "BASE", "JSTF", "MATH"}) {
    hb_set_add(dropped, hb_tag_from_string(tag, 4));
  }
  hb_face_t* subset = hb_subset_or_fail(font.face(), input);
  hb_subset_input_destroy(input);
  if (!subset) throw EngineError("Font '" + font.path() + "' could not be subset");
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* bytes = hb_blob_get_data(blob, &length);
  std::string data(bytes, length);
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  return data;
}

// Six capitals from the glyph set, so that different subsets of one font get different names.
std::string subsetTag(const FontEmbedder::GlyphUse& glyphs, const std::string& name) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  for (char c : name) mix(static_cast<unsigned char>(c));
  for (const auto& entry : glyphs) mix(entry.first);
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

void appendUtf16Hex(std::string& out, char32_t codePoint) {
  char buffer[16];
  if (codePoint >= 0x10000) {
    char32_t v = codePoint - 0x10000;
    std::snprintf(buffer, sizeof buffer, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                  static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  } else {
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(codePoint));
  }
  out += buffer;
}

std::string toUnicodeCMap(const FontEmbedder::GlyphUse& glyphs) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, char32_t>> entries(glyphs.begin(), glyphs.end());
  for (size_t start = 0; start < entries.size(); start += 100) {
    size_t count = std::min<size_t>(100, entries.size() - start);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (size_t i = start; i < start + count; ++i) {
      char gid[8];
      std::snprintf(gid, sizeof gid, "%04X", static_cast<unsigned>(entries[i].first));
      cmap += "<";
      cmap += gid;
      cmap += "> <";
      appendUtf16Hex(cmap, entries[i].second);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// [first [w w w] first [w] ...] over runs of consecutive glyph ids.
QPDFObjectHandle widths(const FontFile& font, const FontEmbedder::GlyphUse& glyphs) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  QPDFObjectHandle run;
  int previous = -2;
  for (const auto& entry : glyphs) {
    int gid = entry.first;
    if (gid != previous + 1) {
      array.appendItem(QPDFObjectHandle::newInteger(gid));
      run = QPDFObjectHandle::newArray();
      array.appendItem(run);
    }
    // `run` shares its object with the array item, so widths appended later land in it.
    run.appendItem(QPDFObjectHandle::newReal(font.advance(entry.first), 2, true));
    previous = gid;
  }
  return array;
}

}  // namespace

QPDFObjectHandle FontEmbedder::embed(QPDF& pdf, const FontFile& font, const GlyphUse& glyphs,
                                     bool subset) {
  std::string data = subset ? subsetFontData(font, glyphs) : font.data();
  std::string baseName =
      subset ? subsetTag(glyphs, font.postscriptName()) + "+" + font.postscriptName()
             : font.postscriptName();

  QPDFObjectHandle fontFile = flateStream(pdf, data);
  fontFile.getDict().replaceKey("/Length1",
                                QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));

  const double* box = font.bbox();
  QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
  for (int i = 0; i < 4; ++i) bbox.appendItem(QPDFObjectHandle::newInteger(std::lround(box[i])));

  QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
  descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
  descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + baseName));
  descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(font.isFixedPitch() ? 33 : 32));
  descriptor.replaceKey("/FontBBox", bbox);
  descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newReal(font.italicAngle(), 2, true));
  descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(std::lround(font.ascender())));
  descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(std::lround(font.descender())));
  descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(std::lround(font.capHeight())));
  descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
  descriptor.replaceKey("/FontFile2", fontFile);

  QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
  systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
  systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
  systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

  QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
  cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  cidFont.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
  cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseName));
  cidFont.replaceKey("/CIDSystemInfo", systemInfo);
  cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
  cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
  cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
  cidFont.replaceKey("/W", widths(font, glyphs));

  QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
  descendants.appendItem(pdf.makeIndirectObject(cidFont));

  QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
  type0.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  type0.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
  type0.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseName));
  type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
  type0.replaceKey("/DescendantFonts", descendants);
  type0.replaceKey("/ToUnicode", flateStream(pdf, toUnicodeCMap(glyphs)));
  return type0;
}

}  // namespace pdf_engine
