#include "kovaslip/page_body_measure.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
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

  // The advance of `c` in ems, as the text flow takes it from the font's metrics; -1 for a
  // character a file lacks, which the engine measures in a fallback font.
  double advanceEm(const std::string& name, std::uint32_t c) {
    Font& font = fonts_.at(name);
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
    font.advances.emplace(c, em);
    return em;
  }

 private:
  struct Font {
    std::vector<FT_Face> faces;
    std::unordered_map<std::uint32_t, double> advances;
  };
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
  const auto& frame = pdf_trees::kBodyFrame;
  // A point of slack for rounding in the layout.
  const double room = frame.urx - frame.llx - 1.0;
  std::string shape;
  for (const std::string& paragraph : paragraphs) {
    std::string tag;
    double width = 0;  // of the whole paragraph's line, in points
    std::string run;   // the kind of the text since the last markup: "s" blanks only, "t" other
    for (std::size_t i = 0; i < paragraph.size();) {
      if (paragraph[i] == '&') return "";  // a reference may stand for a line break
      if (paragraph[i] == '<') {
        shape += run;
        run.clear();
        const std::size_t end = paragraph.find('>', i);
        if (end == std::string::npos) return "";
        const std::string markup = paragraph.substr(i, end - i + 1);
        if (markup.size() > 2 && markup[1] != '/') tag = markup.substr(1, markup.size() - 2);
        shape += markup;
        i = end + 1;
        continue;
      }
      const auto font = tagFonts_.find(tag);
      if (font == tagFonts_.end()) return "";
      const unsigned char lead = static_cast<unsigned char>(paragraph[i]);
      const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      std::uint32_t c = bytes == 1 ? lead : lead & (0x3F >> (bytes - 1));
      for (std::size_t k = 1; k < bytes && i + k < paragraph.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(paragraph[i + k]) & 0x3F);
      }
      if (breaksLines(c)) return "";
      if (c != ' ')
        run = "t";
      else if (run.empty())
        run = "s";
      const double em = faces_->advanceEm(font->second.fontname, c);
      if (em < 0) return "";
      width += em * font->second.size;
      if (width > room) return "";
      i += bytes;
    }
    shape += run;
    shape += '\n';
  }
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
  // No colours in the paragraphs: the writer is never asked.
  pdflib::generator::XhtmlHandler handler(dict_, [](const std::string& color) { return color; });
  auto flow = pdflib::generator::FlowText::prepare(pdf_trees::packingSlipBody(paragraphs), "xhtml",
                                                   true, handler);
  flow.complete(pdflib::Value(), "", dict_.stylesheet);
  const std::int64_t handle = wrapper_.create_textflow(flow.text, flow.createOptions);
  const auto& frame = pdf_trees::kBodyFrame;
  const double width = DoubleExtension::toPrecisionV1(frame.urx - frame.llx, 6);
  const double height = DoubleExtension::toPrecisionV1(frame.ury - frame.lly, 6);
  return wrapper_.fit_textflow(handle, 0, 0, width, height,
                               std::string(pdf_trees::kBodyFitOptions) + " blind=true") == "_stop";
}
