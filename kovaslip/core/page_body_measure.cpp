#include "kovaslip/page_body_measure.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

#include "kovaslip/pdf_trees.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

namespace {

// A scratch document keeps every text flow made in it; a fresh one now and then bounds that.
constexpr int kFlowsPerScratchDocument = 64;

// Characters that may end a line in a text flow however wide the frame is.
bool breaksLines(std::uint32_t c) {
  return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

// The files of one font name, one per folder the play may take it from; a character is as wide
// as its widest advance among them.
class PageBodyMeasure::FontFaces {
 public:
  FontFaces() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontFaces() {
    for (auto& [name, font] : fonts_) {
      for (FT_Face face : font.faces) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  // False when a file cannot be read as a font: that name's text is then always laid out.
  bool add(const std::string& name, const std::filesystem::path& file) {
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, file.c_str(), 0, &face) != 0) return false;
    if (face->units_per_EM == 0) {
      FT_Done_Face(face);
      return false;
    }
    fonts_[name].faces.push_back(face);
    return true;
  }

  bool has(const std::string& name) const { return fonts_.contains(name); }

  struct Font;
  // The font of that name, which `has`.
  Font& font(const std::string& name) { return fonts_.at(name); }

  // The advance of `c` in ems, as the text flow takes it from the font's metrics; -1 for a
  // character a file lacks, which the engine measures in a fallback font.
  static double advanceEm(Font& font, std::uint32_t c) {
    if (c < font.latin.size() && font.latin[c] >= 0) return font.latin[c];
    const auto known = font.advances.find(c);
    if (known != font.advances.end()) return known->second;
    double em = 0;
    for (FT_Face face : font.faces) {
      FT_Fixed advance = 0;
      const FT_UInt glyph = FT_Get_Char_Index(face, c);
      if (glyph == 0) {
        em = -1;
        break;
      }
      if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        advance = face->max_advance_width;
      }
      em = std::max(em, static_cast<double>(advance) / face->units_per_EM);
    }
    if (c < font.latin.size())
      font.latin[c] = em;
    else
      font.advances.emplace(c, em);
    return em;
  }

  struct Font {
    Font() { latin.fill(-1); }
    std::vector<FT_Face> faces;
    std::array<double, 256> latin;  // the advances of the first 256 characters; -1 not yet known
    std::unordered_map<std::uint32_t, double> advances;
  };

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, Font> fonts_;
};

PageBodyMeasure::PageBodyMeasure(pdflib::PdflibWrapper& wrapper, Reuse reuse)
    : wrapper_(wrapper), reuse_(reuse), faces_(std::make_unique<FontFaces>()) {
  std::string joined;
  for (const std::string& entry : pdf_trees::packingSlipStylesheet()) {
    joined += (joined.empty() ? "" : " ") + entry;
  }
  dict_.stylesheet = joined;
  // The fonts under the names the style sheet uses, found in the wrapper's font folders as the
  // play finds them.
  for (const pdf_trees::SlipFont& font : pdf_trees::kPackingSlipFonts) {
    wrapper_.set_option(std::string("fontoutline={{") + font.name + "}={" + font.filename + "}}");
    for (const std::string& folder : wrapper_.searchPaths()) {
      const std::filesystem::path path = FileExtension::withParent(font.filename, folder);
      if (!std::filesystem::is_regular_file(path)) continue;
      if (!faces_->add(font.name, path)) {
        unknownFonts_.insert(font.name);
        break;
      }
    }
  }
  for (const pdf_trees::TextStyle& style : pdf_trees::kPackingSlipStyles) {
    if (faces_->has(style.fontname) && !unknownFonts_.contains(style.fontname)) {
      tagFonts_[style.tag] = {.size = style.fontsize, .fontname = style.fontname};
    }
  }
  beginScratch();
}

PageBodyMeasure::~PageBodyMeasure() {
  try {
    endScratch();
  } catch (...) {
    // The wrapper reports its own state errors on its next use.
  }
}

void PageBodyMeasure::beginScratch() {
  wrapper_.begin_document("", "");
  wrapper_.begin_page_ext(595.0, 842.0, "topdown=false");
}

void PageBodyMeasure::endScratch() {
  wrapper_.end_page_ext("");
  wrapper_.end_document();
}

std::string PageBodyMeasure::shapeOf(const std::vector<std::string>& paragraphs) {
  // A page is measured again and again with more or fewer of its paragraphs while it is fitted:
  // each paragraph's shape is worked out once. Only the last pages' are kept.
  if (paragraphShapes_.size() > 4096) paragraphShapes_.clear();
  std::string shape;
  for (const std::string& paragraph : paragraphs) {
    auto known = paragraphShapes_.find(paragraph);
    if (known == paragraphShapes_.end()) {
      known = paragraphShapes_.emplace(paragraph, paragraphShape(paragraph)).first;
    }
    if (known->second.empty()) return "";
    shape += known->second;
  }
  return shape;
}

std::string PageBodyMeasure::paragraphShape(const std::string& paragraph) {
  const auto& frame = pdf_trees::kBodyFrame;
  // A point of slack for rounding in the layout.
  const double room = frame.urx - frame.llx - 1.0;
  std::string shape;
  const TagFont* font = nullptr;  // of the text since the last opening tag; none before one
  FontFaces::Font* faces = nullptr;
  double width = 0;  // of the whole paragraph's line, in points
  char run = 0;      // the kind of the text since the last markup: 's' blanks only, 't' other
  for (std::size_t i = 0; i < paragraph.size();) {
    if (paragraph[i] == '&') return "";  // a reference may stand for a line break
    if (paragraph[i] == '<') {
      if (run) shape += run;
      run = 0;
      const std::size_t end = paragraph.find('>', i);
      if (end == std::string::npos) return "";
      if (end - i + 1 > 2 && paragraph[i + 1] != '/') {
        const auto found = tagFonts_.find(paragraph.substr(i + 1, end - i - 1));
        font = found == tagFonts_.end() ? nullptr : &found->second;
        faces = font ? &faces_->font(font->fontname) : nullptr;
      }
      shape.append(paragraph, i, end - i + 1);
      i = end + 1;
      continue;
    }
    if (!font) return "";
    const unsigned char lead = static_cast<unsigned char>(paragraph[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t c = bytes == 1 ? lead : lead & (0x3F >> (bytes - 1));
    for (std::size_t k = 1; k < bytes && i + k < paragraph.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(paragraph[i + k]) & 0x3F);
    }
    if (breaksLines(c)) return "";
    if (c != ' ')
      run = 't';
    else if (!run)
      run = 's';
    const double em = FontFaces::advanceEm(*faces, c);
    if (em < 0) return "";
    width += em * font->size;
    if (width > room) return "";
    i += bytes;
  }
  if (run) shape += run;
  shape += '\n';
  return shape;
}

bool PageBodyMeasure::fits(const std::vector<std::string>& paragraphs) {
  if (reuse_ == Reuse::none) return layOut(paragraphs);
  const std::string shape = shapeOf(paragraphs);
  if (shape.empty()) return layOut(paragraphs);
  const auto known = fitsByShape_.find(shape);
  if (known != fitsByShape_.end()) return known->second;
  const bool result = layOut(paragraphs);
  fitsByShape_.emplace(shape, result);
  return result;
}

bool PageBodyMeasure::layOut(const std::vector<std::string>& paragraphs) {
  if (++laidOut_ % kFlowsPerScratchDocument == 0) {
    endScratch();
    beginScratch();
  }
  // No colours in the paragraphs: the writer is never asked. Made as the play's body flow is
  // (as runs where the engine takes them, no option list written and read again).
  pdflib::generator::XhtmlHandler handler(dict_, [](const std::string& color) { return color; });
  const pdflib::Value noTextoptions;
  pdflib::generator::PreparedTextflow flow(wrapper_, pdf_trees::packingSlipBody(paragraphs),
                                           "xhtml", noTextoptions, dict_.stylesheet, true, handler);
  flow.complete("");
  const std::int64_t handle = flow.create("body");
  const auto& frame = pdf_trees::kBodyFrame;
  const double width = DoubleExtension::toPrecisionV1(frame.urx - frame.llx, 6);
  const double height = DoubleExtension::toPrecisionV1(frame.ury - frame.lly, 6);
  const bool fitted =
      wrapper_.fit_textflow(handle, 0, 0, width, height,
                            std::string(pdf_trees::kBodyFitOptions) + " blind=true") == "_stop";
  wrapper_.delete_textflow(handle);
  return fitted;
}
