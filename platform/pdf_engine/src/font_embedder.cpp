/*
 * Gives characters one-byte codes, grouped in slices of a font, and writes a slice into a PDF as a
 * simple TrueType font. Code assignment fills the slices while text is laid out; embedding then
 * builds a font program, cut down by HarfBuzz or whole, whose cmap leads from those codes to
 * glyphs. The widths and the ToUnicode map come from the same slice entries, so the three agree.
 * Embedding reads the slice as it stands at the call: a code handed out later is not in the font
 * already written.
 */
#include "font_embedder.hpp"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine_error.hpp"
#include "pdf_document.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

// Codes for characters outside Latin-1, in the order they are handed out: control codes first
// (line feed and carriage return last, they need escapes in a string), then the C1 range, then
// the codes that Latin-1 characters would have taken.
const std::vector<unsigned char>& spareCodes() {
  // The groups add up to 29 + 33 + 2 + 96 + 95 = 255 codes, each of 1 to 255 once. Code 0 is left
  // out because it stands for a missing glyph.
  static const std::vector<unsigned char> order = [] {
    std::vector<unsigned char> codes;
    for (int c = 1; c < 0x20; ++c) {
      if (c != '\n' && c != '\r') codes.push_back(static_cast<unsigned char>(c));
    }
    for (int c = 0x7F; c < 0xA0; ++c) codes.push_back(static_cast<unsigned char>(c));
    codes.push_back('\n');
    codes.push_back('\r');
    for (int c = 0xFF; c >= 0xA0; --c) codes.push_back(static_cast<unsigned char>(c));
    for (int c = 0x7E; c >= 0x20; --c) codes.push_back(static_cast<unsigned char>(c));
    return codes;
  }();
  return order;
}

// Characters that can keep their Latin-1 value as their code. The range 0x7F to 0x9F is left out
// and serves as spare codes.
bool ownCode(char32_t codePoint) {
  return (codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF);
}

}  // namespace

// A character keeps the code it first got: later calls find it in the tables and do not compare
// the glyph. A glyph of 0 is answered before that and is not recorded as an entry.
GlyphCodes::Code GlyphCodes::code(char32_t codePoint, uint16_t glyph, int currentSlice) {
  // A missing glyph uses code 0 of the slice in use, so it needs no change of font. At least one
  // slice must exist first, or the upper bound of the clamp would be -1, below its lower bound.
  if (glyph == 0) {
    if (slices_.empty()) slices_.emplace_back();
    int slice = std::clamp(currentSlice, 0, static_cast<int>(slices_.size()) - 1);
    slices_[static_cast<size_t>(slice)].notdef = true;
    return {slice, 0};
  }
  // A direct table for low code points spares the map lookup; a negative slice there means no code
  // yet.
  if (codePoint < latinCodes_.size() && latinCodes_[codePoint].slice >= 0) {
    return latinCodes_[codePoint];
  }
  auto found = codes_.find(codePoint);
  if (found != codes_.end()) return found->second;

  // Records a code in both directions: byte to glyph and text in the slice, character to code in
  // the tables. The count goes up before firstOpen_ moves on, so that every slice before
  // firstOpen_ is full and the searches below can start there.
  auto take = [this, codePoint, glyph](size_t slice, unsigned char byte) {
    Slice& s = slices_[slice];
    s.entries[byte] = {glyph, codePoint};
    ++s.used;
    while (firstOpen_ < slices_.size() && slices_[firstOpen_].used == kCodesPerSlice) ++firstOpen_;
    Code code{static_cast<int>(slice), byte};
    codes_.emplace(codePoint, code);
    if (codePoint < latinCodes_.size()) latinCodes_[codePoint] = code;
    return code;
  };
  if (ownCode(codePoint)) {
    // Its own byte may already have gone to another character as a spare, so later slices are
    // tried too. If none has it free, the character takes a spare code like the others and opens
    // no slice for itself.
    for (size_t s = firstOpen_; s < slices_.size(); ++s) {
      if (slices_[s].entries[codePoint].glyph == 0) {
        return take(s, static_cast<unsigned char>(codePoint));
      }
    }
  }
  // A new slice is opened only when all are full. In a fresh one U+20AC gets code 1 and the next
  // character outside Latin-1 code 2.
  if (firstOpen_ == slices_.size()) slices_.emplace_back();
  for (unsigned char byte : spareCodes()) {
    if (slices_[firstOpen_].entries[byte].glyph == 0) return take(firstOpen_, byte);
  }
  throw EngineError("No free code in a font slice");  // unreachable: an open slice has one
}

namespace {

// High byte first, the byte order of TrueType files. Bits above the low 16 are dropped.
void put16(std::string& out, unsigned value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// Sum of big-endian 32-bit words, wrapping on overflow, with a short last word filled with zeros.
// The bytes 00 00 00 01 80 give 1 + 0x80000000 = 0x80000001, the same as after padding in the
// file.
uint32_t tableChecksum(const std::string& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    }
    sum += word;
  }
  return sum;
}

// code -> glyph id in the font program, for the used codes of a slice.
using CodeMap = std::map<unsigned char, uint16_t>;

// A cmap with (1,0) format 6 at the codes and (3,0) format 4 at 0xF000 + code: the two tables
// readers consult for a symbolic TrueType font without an /Encoding.
std::string cmapTable(const CodeMap& codes) {
  // Both tables cover one unbroken run of codes. Codes 0x01 and 0x41 give first 1 and count 65;
  // the 63 codes between stay at glyph 0.
  const unsigned first = codes.empty() ? 0 : codes.begin()->first;
  const unsigned count = codes.empty() ? 0 : codes.rbegin()->first - first + 1;
  std::vector<uint16_t> glyphs(count, 0);
  for (const auto& [code, glyph] : codes) glyphs[code - first] = glyph;

  std::string mac;
  put16(mac, 6);
  // Five 16-bit header fields, then two bytes per glyph: 140 bytes for 65 codes.
  put16(mac, 10 + 2 * count);
  put16(mac, 0);  // language
  put16(mac, first);
  put16(mac, count);
  for (uint16_t glyph : glyphs) put16(mac, glyph);

  std::string windows;
  // One segment for the codes and the closing one at 0xFFFF that format 4 requires, which stands
  // alone when there are no codes.
  const unsigned segments = count > 0 ? 2 : 1;
  put16(windows, 4);
  // 16 bytes of single fields, four 2-byte arrays over the segments, then the glyphs: 16 + 16 +
  // 130 = 162 for 65 codes.
  put16(windows, 16 + 8 * segments + 2 * count);
  put16(windows, 0);  // language
  put16(windows, 2 * segments);
  put16(windows, 2 * segments);  // searchRange: 2 x the largest power of two <= segments
  put16(windows, segments == 2 ? 1 : 0);
  put16(windows, 0);  // rangeShift
  if (count > 0) put16(windows, 0xF000 + first + count - 1);
  put16(windows, 0xFFFF);  // end codes
  put16(windows, 0);       // reserved
  if (count > 0) put16(windows, 0xF000 + first);
  put16(windows, 0xFFFF);  // start codes
  // Delta 0 leaves the glyph ids read from the array unchanged.
  if (count > 0) put16(windows, 0);
  put16(windows, 1);  // deltas: the last segment maps 0xFFFF to glyph 0
  // The first segment reads its glyphs from the array right after the two range offsets.
  if (count > 0) put16(windows, 4);
  put16(windows, 0);
  for (uint16_t glyph : glyphs) put16(windows, glyph);

  std::string table;
  put16(table, 0);  // version
  put16(table, 2);
  put16(table, 1);
  put16(table, 0);
  // Offsets count from the start of the cmap: 4 bytes of header and two records of 8 put the first
  // table at 20, the second right behind it.
  put32(table, 4 + 2 * 8);
  put16(table, 3);
  put16(table, 0);
  put32(table, static_cast<uint32_t>(4 + 2 * 8 + mac.size()));
  return table + mac + windows;
}

// A TrueType file of the tables of `face` with `cmap` in place of its own; the signature goes,
// the file changed.
std::string assembleFont(hb_face_t* face, const std::string& cmap) {
  std::map<hb_tag_t, std::string> tables;  // ordered by tag, as the directory must be
  hb_tag_t tags[64];
  unsigned start = 0;
  for (;;) {
    // On the way in count is the room in tags, on the way out the number written; 0 means that the
    // list is at its end.
    unsigned count = 64;
    hb_face_get_table_tags(face, start, &count, tags);
    if (count == 0) break;
    for (unsigned i = 0; i < count; ++i) {
      if (tags[i] == HB_TAG('c', 'm', 'a', 'p') || tags[i] == HB_TAG('D', 'S', 'I', 'G')) continue;
      hb_blob_t* blob = hb_face_reference_table(face, tags[i]);
      unsigned length = 0;
      const char* bytes = hb_blob_get_data(blob, &length);
      tables[tags[i]] = std::string(bytes ? bytes : "", length);
      hb_blob_destroy(blob);
    }
    start += count;
  }
  tables[HB_TAG('c', 'm', 'a', 'p')] = cmap;
  // The adjustment field takes bytes 8 to 11 of head, so a shorter table cannot be used.
  auto head = tables.find(HB_TAG('h', 'e', 'a', 'd'));
  if (head == tables.end() || head->second.size() < 12) {
    throw EngineError("Font has no usable head table");
  }
  head->second.replace(8, 4, std::string(4, '\0'));  // checkSumAdjustment, set below

  const unsigned numTables = static_cast<unsigned>(tables.size());
  // Search fields of the directory: 10 tables give power 8 and log2 3, so 128, 3 and 160 - 128 =
  // 32 are written.
  unsigned power = 1, log2 = 0;
  while (power * 2 <= numTables) {
    power *= 2;
    ++log2;
  }
  std::string out;
  put32(out, 0x00010000);
  put16(out, numTables);
  put16(out, power * 16);
  put16(out, log2);
  put16(out, numTables * 16 - power * 16);
  // The data starts behind the 12-byte header and 16 bytes per table: at 172 for 10 tables.
  uint32_t offset = 12 + 16 * numTables;
  for (const auto& [tag, data] : tables) {
    put32(out, tag);
    put32(out, tableChecksum(data));
    put32(out, offset);
    put32(out, static_cast<uint32_t>(data.size()));
    // The directory holds the true length, but the next table starts at a multiple of 4: 54 bytes
    // take up 56. The loop below must pad the same way and keep the same order, or the offsets go
    // wrong.
    offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
  }
  size_t headOffset = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == HB_TAG('h', 'e', 'a', 'd')) headOffset = out.size();
    out += data;
    out.append((4 - data.size() % 4) % 4, '\0');
  }
  std::string adjustment;
  // The format wants the whole file, adjustment included, to sum to 0xB1B0AFBA. The field was zero
  // while summing, and the unsigned subtraction wraps as needed.
  put32(adjustment, 0xB1B0AFBAu - tableChecksum(out));
  out.replace(headOffset + 8, 4, adjustment);
  return out;
}

// Cuts the font down to the slice's glyphs (renumbered from 1 in their order in the font) and
// gives the slice's codes in the smaller font.
std::string subsetProgram(const FontFile& font, const GlyphCodes::Slice& slice) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw EngineError("Out of memory while subsetting a font");
  hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
  // Glyph 0 is what code 0 shows for a missing character.
  hb_set_add(glyphSet, 0);
  for (const GlyphCodes::Entry& entry : slice.entries) {
    if (entry.glyph != 0) hb_set_add(glyphSet, entry.glyph);
  }
  // Layout tables serve shaping, which a finished PDF no longer does; the cmap is our own.
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "DSIG", "BASE", "JSTF", "MATH"}) {
    hb_set_add(dropped, hb_tag_from_string(tag, 4));
  }
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(font.face(), input);
  // Released before the plan is checked, so that the failure path frees it too.
  hb_subset_input_destroy(input);
  if (!plan) throw EngineError("Font '" + font.path() + "' could not be subset");
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  if (!subset) {
    hb_subset_plan_destroy(plan);
    throw EngineError("Font '" + font.path() + "' could not be subset");
  }
  // The mapping belongs to the plan, so the plan has to live until the loop below is done. The
  // codes stay as handed out; only the glyph ids change.
  const hb_map_t* newGlyphs = hb_subset_plan_old_to_new_glyph_mapping(plan);
  CodeMap codes;
  for (size_t code = 1; code < slice.entries.size(); ++code) {
    uint16_t glyph = slice.entries[code].glyph;
    if (glyph == 0) continue;
    hb_codepoint_t mapped = hb_map_get(newGlyphs, glyph);
    if (mapped != HB_MAP_VALUE_INVALID)
      codes[static_cast<unsigned char>(code)] = static_cast<uint16_t>(mapped);
  }
  hb_subset_plan_destroy(plan);
  // The subset comes as a face built from tables; read back from its file it lists them.
  hb_blob_t* blob = hb_face_reference_blob(subset);
  hb_face_destroy(subset);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  std::string program;
  // The face is a counted C object with no destructor to release it, so a throw from assembleFont
  // has to pass through here.
  try {
    program = assembleFont(face, cmapTable(codes));
  } catch (...) {
    hb_face_destroy(face);
    throw;
  }
  hb_face_destroy(face);
  return program;
}

// Six capitals from the glyph set, so that different subsets of one font get different names.
std::string subsetTag(const GlyphCodes::Slice& slice, int sliceIndex, const std::string& name) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  for (char c : name) mix(static_cast<unsigned char>(c));
  mix(static_cast<uint64_t>(sliceIndex));
  // Empty entries count as well, so the same glyphs at other codes give another hash. The same
  // name, slice index and entries give the same tag each time.
  for (const GlyphCodes::Entry& entry : slice.entries) mix(entry.glyph);
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    // Base-26 digits, lowest first: a hash of 27 would give BBAAAA.
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

// Beyond 0xFFFF a character becomes a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
// DE00. U+20AC is written as 20AC.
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

// Lets readers turn codes back into text for search and copying. Code 0 gets no entry, as it does
// not say which character was missing.
std::string toUnicodeCMap(const GlyphCodes::Slice& slice) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  std::vector<std::pair<unsigned, char32_t>> entries;
  for (unsigned code = 1; code < slice.entries.size(); ++code) {
    if (slice.entries[code].glyph != 0) entries.emplace_back(code, slice.entries[code].text);
  }
  // A bfchar block may hold at most 100 entries, so 250 codes make blocks of 100, 100 and 50.
  for (size_t start = 0; start < entries.size(); start += 100) {
    size_t count = std::min<size_t>(100, entries.size() - start);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (size_t i = start; i < start + count; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "<%02X> <", entries[i].first);
      cmap += code;
      appendUtf16Hex(cmap, entries[i].second);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

}  // namespace

std::string FontEmbedder::fontProgram(const FontFile& font, const GlyphCodes::Slice& slice,
                                      bool subset) {
  if (subset) return subsetProgram(font, slice);
  // The whole font keeps its glyph ids, so the entries go into the cmap unchanged.
  CodeMap codes;
  for (size_t code = 1; code < slice.entries.size(); ++code) {
    if (slice.entries[code].glyph != 0) {
      codes[static_cast<unsigned char>(code)] = slice.entries[code].glyph;
    }
  }
  return assembleFont(font.face(), cmapTable(codes));
}

// Writes the font file, descriptor and ToUnicode map and returns the font dictionary, which is not
// made indirect here.
QPDFObjectHandle FontEmbedder::embed(QPDF& pdf, const FontFile& font,
                                     const GlyphCodes::Slice& slice, int sliceIndex, bool subset) {
  std::string data = fontProgram(font, slice, subset);
  std::string baseName =
      subset ? subsetTag(slice, sliceIndex, font.postscriptName()) + "+" + font.postscriptName()
             : font.postscriptName();

  QPDFObjectHandle fontFile = flateStream(pdf, data);
  // Length1 is the size of the program before compression.
  fontFile.getDict().replaceKey("/Length1",
                                QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));

  const double* box = font.bbox();
  QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
  for (int i = 0; i < 4; ++i) bbox.appendItem(QPDFObjectHandle::newInteger(std::lround(box[i])));

  QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
  descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
  descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + baseName));
  // Symbolic (4): the codes are ours, looked up through the program's own cmap.
  descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(font.isFixedPitch() ? 5 : 4));
  descriptor.replaceKey("/FontBBox", bbox);
  descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newReal(font.italicAngle(), 2, true));
  descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(std::lround(font.ascender())));
  descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(std::lround(font.descender())));
  descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(std::lround(font.capHeight())));
  descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
  descriptor.replaceKey("/FontFile2", fontFile);

  // The start values lie outside 0 to 255, so the first used code replaces both; a missing glyph
  // pulls the range down to 0. Codes 1 and 0x41 alone give 1 to 65 and as many widths.
  int first = slice.notdef ? 0 : 256, last = slice.notdef ? 0 : -1;
  for (int code = 1; code < 256; ++code) {
    if (slice.entries[static_cast<size_t>(code)].glyph == 0) continue;
    first = std::min(first, code);
    last = std::max(last, code);
  }
  // An empty slice still gets a valid range: code 0 with width 0.
  if (last < 0) first = last = 0;
  QPDFObjectHandle widths = QPDFObjectHandle::newArray();
  for (int code = first; code <= last; ++code) {
    const GlyphCodes::Entry& entry = slice.entries[static_cast<size_t>(code)];
    // Code 0 has no entry of its own, so notdef decides whether it gets the width of glyph 0.
    // Widths are asked of the full font, hence by the old glyph ids even for a subset.
    bool shown = entry.glyph != 0 || (code == 0 && slice.notdef);
    widths.appendItem(shown ? QPDFObjectHandle::newReal(font.advance(entry.glyph), 2, true)
                            : QPDFObjectHandle::newInteger(0));
  }

  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/TrueType"));
  dict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseName));
  dict.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(first));
  dict.replaceKey("/LastChar", QPDFObjectHandle::newInteger(last));
  dict.replaceKey("/Widths", widths);
  dict.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
  dict.replaceKey("/ToUnicode", flateStream(pdf, toUnicodeCMap(slice)));
  return dict;
}

}  // namespace pdf_engine
