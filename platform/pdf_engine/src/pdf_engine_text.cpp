/*
 * Loads fonts and draws single lines of text, and answers queries about a font. A font handle is
 * an index into `fonts_`, which outlives documents; each document keeps its own character codes
 * and placeholder dictionaries per font and per slice. Showing text turns each character into a
 * font, a slice and a byte: the chosen font's own glyph comes first, then whatever the fallback
 * search gives. The codes handed out on the way decide what is embedded, so embedding has to come
 * after the last text of the document.
 */
#include <cmath>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"
#include "utf8_decoder.hpp"

namespace pdf_engine {

int Engine::loadFont(std::string_view name, std::string_view encoding, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"embedding", "subsetting"});
  std::string fontName(name);
  if (fontName.empty()) throw EngineError("Font without a name");
  if (encoding != "unicode") {
    throw EngineError("Encoding '" + std::string(encoding) + "' is not supported (use unicode)");
  }
  // Embedding defaults to on, so only an explicit embedding=false is refused.
  if (!options.boolOr("embedding", true)) {
    throw EngineError("Font '" + fontName + "' with encoding unicode must be embedded");
  }
  bool subset = options.boolOr("subsetting", true);
  // A name and encoding loaded before give the old handle back, so one font file is not opened
  // twice. The entry keeps the subsetting choice of its first load.
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].name == fontName && fonts_[i].encoding == encoding) return static_cast<int>(i);
  }
  std::string path;
  auto outline = fontOutlines_.find(fontName);
  // A fontoutline entry decides alone: if its file is missing the call fails, and the search by
  // font name below is not tried.
  if (outline != fontOutlines_.end()) {
    path = findFile(outline->second);
    if (path.empty()) {
      throw EngineError("Font file '" + outline->second + "' of font '" + fontName +
                        "' not found in the search paths");
    }
  } else {
    // The first hit wins, in this order: for a font "Abc", Abc.ttf, Abc.otf, Abc.TTF, then
    // Abc.OTF.
    for (const char* extension : {".ttf", ".otf", ".TTF", ".OTF"}) {
      path = findFile(fontName + extension);
      if (!path.empty()) break;
    }
    if (path.empty()) {
      throw EngineError("Font '" + fontName + "' not found: no fontoutline for it and no file " +
                        fontName + ".ttf or " + fontName + ".otf in the search paths");
    }
  }
  LoadedFont font;
  font.name = fontName;
  font.encoding = encoding;
  font.subset = subset;
  // Opening the file comes before `push_back`, so a font file that throws leaves `fonts_` and its
  // handles as they were.
  font.file = std::make_unique<FontFile>(path);
  fonts_.push_back(std::move(font));
  return static_cast<int>(fonts_.size() - 1);
}

void Engine::setFont(int handle, double size) {
  requireScope(Scope::Page);
  if (handle < 0 || handle >= static_cast<int>(fonts_.size())) {
    throw EngineError("Unknown font handle " + std::to_string(handle));
  }
  // Zero and non-finite sizes are refused, while a negative size passes. Nothing is written to the
  // page here; the text calls compare the size with the last one written and emit it when it
  // differs.
  if (size == 0 || !std::isfinite(size)) {
    throw EngineError("Font size " + pdfNumber(size) + " is not allowed");
  }
  page_->gs.font = handle;
  page_->gs.fontSize = size;
}

// Keeps one placeholder per slice of the font's codes. Each is an empty indirect dictionary that
// can be referred to now and is filled in `embedFonts`. Call it after a code may have opened a
// slice.
Engine::DocFont& Engine::docFont(int handle) {
  DocFont& font = doc_->fonts[handle];
  while (font.placeholders.size() < font.codes.slices().size()) {
    font.placeholders.push_back(doc_->pdf.indirect(QPDFObjectHandle::newDictionary()));
  }
  return font;
}

// Loads a fallback font by file name and stores that file name as the font's name, so the next
// request finds it in the loop. A missing or unreadable file gives -1 instead of an error, which
// lets the fallback search go on.
int Engine::loadCarriedFont(const std::string& fileName) {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].name == fileName) return static_cast<int>(i);
  }
  std::string path = findFile(fileName);
  if (path.empty()) return -1;
  LoadedFont font;
  font.name = fileName;
  font.encoding = "unicode";
  try {
    font.file = std::make_unique<FontFile>(path);
  } catch (const EngineError&) {
    return -1;  // a damaged carried font is as good as none
  }
  fonts_.push_back(std::move(font));
  return static_cast<int>(fonts_.size() - 1);
}

// Finds the font and glyph for a character: the font itself if it has the character (glyph 0 means
// it has not), otherwise the fallback search. That search can load fonts and so make `fonts_`
// grow.
FontFallback::Source Engine::glyphSource(int handle, char32_t codePoint) {
  const FontFile& file = *fonts_[static_cast<size_t>(handle)].file;
  if (uint16_t glyph = file.glyph(codePoint)) return {handle, glyph, false};
  return fallback_.source(
      handle, codePoint,
      [this](int font) -> const FontFile& { return *fonts_[static_cast<size_t>(font)].file; },
      [this](const std::string& name) { return loadCarriedFont(name); });
}

double Engine::glyphAdvance(int handle, char32_t codePoint) {
  FontFallback::Source source = glyphSource(handle, codePoint);
  return fonts_[static_cast<size_t>(source.font)].file->advance(source.glyph);
}

// Gives the font, slice and byte to draw a character with, and records the font and slice for the
// page. `currentFont` and `currentSlice` must be a pair already recorded on this page, or -1 for
// the font, since a match skips the insert.
Engine::DrawnCode Engine::glyphCode(int handle, char32_t codePoint, int currentFont,
                                    int currentSlice) {
  // The font's own glyph first, in place: this runs for every character shown.
  const uint16_t own = fonts_[static_cast<size_t>(handle)].file->glyph(codePoint);
  if (own == 0) [[unlikely]] {
    return fallbackCode(handle, codePoint, currentFont, currentSlice);
  }
  DocFont& font = doc_->fonts[handle];
  GlyphCodes::Code code = font.codes.code(codePoint, own, 0);
  if (font.placeholders.size() < font.codes.slices().size()) docFont(handle);  // a new slice
  // The font and slice drawn with are on the page's list already; callers pass -1 at first.
  if (handle != currentFont || code.slice != currentSlice)
    page_->fonts.insert({handle, code.slice});
  return {handle, code};
}

Engine::DrawnCode Engine::fallbackCode(int handle, char32_t codePoint, int currentFont,
                                       int currentSlice) {
  FontFallback::Source source = glyphSource(handle, codePoint);
  // A replacement keeps the character it stands for in the text map, so the text stays whole.
  GlyphCodes::Code code = doc_->fonts[source.font].codes.code(
      codePoint, source.glyph, source.font == currentFont ? currentSlice : 0);
  docFont(source.font);
  page_->fonts.insert({source.font, code.slice});
  return {source.font, code};
}

// Slice 0 has the plain name and later slices a suffix: handle 3 gives /F3 for slice 0 and /F3_2
// for slice 2.
std::string Engine::fontResource(int handle, int slice) {
  std::string name = "/F" + std::to_string(handle);
  if (slice > 0) name += "_" + std::to_string(slice);
  return name;
}

void Engine::selectFont(int handle, int slice, double size) {
  std::string& out = page_->content;
  out += fontResource(handle, slice) + ' ';
  appendNumbers({size});
  out += "Tf\n";
}

// Draws one line at a position. The text object stays open afterwards, so the next call can go on
// in it with a short move and without repeating the font.
void Engine::showXY(std::string_view text, double x, double y) {
  requireScope(Scope::Page);
  PageState& page = *page_;
  if (page.gs.font < 0) throw EngineError("No font set for text output");
  std::u32string codePoints = decodeUtf8(text);
  endPath();
  if (codePoints.empty()) return;
  const int handle = page.gs.font;

  std::string& out = page.content;
  bool continued = page.textOpen;
  if (!page.textOpen) {
    out += "BT\n";
    page.textOpen = true;
    // A new text object starts with no known font, so the first character below writes a Tf and
    // records its font for the page.
    page.textFont = -1;
  }
  if (continued) {
    // A move from the previous line is shorter than a new matrix; text space runs upwards, so
    // on top-down pages the vertical move turns round.
    appendNumbers({x - page.textX, page.topdown ? page.textY - y : y - page.textY});
    out += "Td\n";
  } else {
    // On top-down pages the text matrix turns the glyphs upright again.
    appendNumbers({1, 0, 0, page.topdown ? -1.0 : 1.0, x, y});
    out += "Tm\n";
  }
  page.textX = x;
  page.textY = y;
  // One byte per glyph in a literal string; a glyph in another slice of the font closes the
  // string and selects that slice.
  auto put = [&out](unsigned char byte) {
    switch (byte) {
      case '(':
        out += "\\(";
        break;
      case ')':
        out += "\\)";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += static_cast<char>(byte);
    }
  };
  bool open = false;
  for (char32_t cp : codePoints) {
    auto [font, code] = glyphCode(handle, cp, page.textFont, page.textSlice);
    // The size is compared too, so a `setFont` that changes only the size still leads to a new Tf.
    // Any open string is shown first, in the font it was coded for.
    if (page.textFont != font || page.textSlice != code.slice ||
        page.textSize != page.gs.fontSize) {
      if (open) out += ") Tj\n";
      open = false;
      selectFont(font, code.slice, page.gs.fontSize);
      page.textFont = font;
      page.textSlice = code.slice;
      page.textSize = page.gs.fontSize;
    }
    if (!open) out += '(';
    open = true;
    put(code.byte);
  }
  out += ") Tj\n";
}

// Answers one keyword about a loaded font. Text answers come back as the index that
// `strings_.intern` gives.
double Engine::infoFont(int handle, std::string_view keyword, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  // The bare keys choose a form of the font name; callers ask every keyword when they build the
  // context of an expression, so each must answer.
  options.requireKnown({"fontsize", "unicode", "api", "actual", "full", "acrobat"});
  if (handle < 0 || handle >= static_cast<int>(fonts_.size())) {
    throw EngineError("Unknown font handle " + std::to_string(handle));
  }
  const LoadedFont& font = fonts_[static_cast<size_t>(handle)];
  // Font metrics count in thousandths of the size: an ascender of 900 gives 10.8 at fontsize 12
  // and 0.9 at the default of 1. The angle and the glyph count below are not scaled.
  double size = options.numberOr("fontsize", 1) / 1000.0;
  if (keyword == "ascender") return font.file->ascender() * size;
  if (keyword == "descender") return font.file->descender() * size;
  if (keyword == "capheight") return font.file->capHeight() * size;
  if (keyword == "xheight") return font.file->xHeight() * size;
  if (keyword == "italicangle") return font.file->italicAngle();
  if (keyword == "numglyphs") return font.file->glyphCount();
  if (keyword == "fontname") return strings_.intern(font.name);
  if (keyword == "fontfile") return strings_.intern(font.file->path());
  // Bold is judged by name: the word "Bold", with that capital, in the font's name or in its
  // PostScript name.
  const bool bold = font.name.find("Bold") != std::string::npos ||
                    font.file->postscriptName().find("Bold") != std::string::npos;
  if (keyword == "cid") {
    // A character's CID is its glyph id in the font file; -1 when no character was asked or it is
    // missing.
    auto unicode = options.tryNumber("unicode");
    if (!unicode) return -1;
    uint16_t gid = font.file->glyph(static_cast<char32_t>(*unicode));
    return gid == 0 ? -1 : gid;
  }
  if (keyword == "cidfont" || keyword == "unicodefont" || keyword == "willembed") return 1;
  if (keyword == "willsubset") return font.subset ? 1 : 0;
  if (keyword == "standardfont" || keyword == "symbolfont") return 0;
  if (keyword == "fallbackfont") {
    // The font that draws the character given by `unicode`: the font itself, a carried fallback
    // font, or -1 when none has it and a replacement is drawn.
    auto unicode = options.tryNumber("unicode");
    if (!unicode) return -1;
    if (*unicode < 0 || *unicode > 0x10FFFF) {
      throw EngineError("Option 'unicode' must be a character from 0 to 0x10FFFF");
    }
    // May load a carried font and make `fonts_` grow, so `font` must not be used after this call.
    FontFallback::Source source = glyphSource(handle, static_cast<char32_t>(*unicode));
    return source.replaced ? -1 : source.font;
  }
  if (keyword == "replacementchar") return -1;
  if (keyword == "linegap") return 0;
  if (keyword == "weight") return bold ? 700 : 400;
  if (keyword == "codepagelist") return strings_.intern("");
  if (keyword == "encoding") return strings_.intern("unicode");
  if (keyword == "familyname") return strings_.intern(font.file->postscriptName());
  if (keyword == "fontstyle") return strings_.intern(bold ? "bold" : "normal");
  if (keyword == "fonttype") return strings_.intern("TrueType (CID)");
  if (keyword == "outlineformat") return strings_.intern("TrueType");
  throw EngineError("Unknown keyword '" + std::string(keyword) + "'");
}

// Builds the real font dictionary for each slice from the codes handed out. Codes added later
// would be missing from it.
void Engine::embedFonts(DocumentState& doc) {
  for (auto& [handle, font] : doc.fonts) {
    const LoadedFont& loaded = fonts_[static_cast<size_t>(handle)];
    for (size_t slice = 0; slice < font.placeholders.size(); ++slice) {
      QPDFObjectHandle dict =
          FontEmbedder::embed(doc.pdf.qpdf(), *loaded.file, font.codes.slices()[slice],
                              static_cast<int>(slice), loaded.subset);
      for (const std::string& key : dict.getKeys()) {
        // The keys are copied into the placeholder rather than the placeholder being exchanged,
        // because references already made point to that object.
        font.placeholders[slice].replaceKey(key, dict.getKey(key));
      }
    }
  }
}

}  // namespace pdf_engine
