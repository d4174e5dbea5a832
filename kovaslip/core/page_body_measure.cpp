#include "kovaslip/page_body_measure.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "kovaslip/pdf_trees.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

namespace {

// A scratch document keeps every text flow made in it; a fresh one now and then bounds that.
constexpr int kFlowsPerScratchDocument = 64;

constexpr std::pair<const char*, const char*> kFonts[] = {
    {"VeraMono", "VeraMono.ttf"}, {"Arial", "Arial.ttf"}, {"ArialBold", "Arial Bold.ttf"}};

std::uint32_t bigEndian(const std::string& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  return value;
}

// The widest advance of a TrueType font in ems (hhea's advanceWidthMax over head's unitsPerEm),
// or 0 when the file is not a font this reading understands.
double widestAdvanceEm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12) return 0;
  const std::uint32_t tables = bigEndian(data, 4, 2);
  std::size_t head = 0, hhea = 0;
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
    if (entry + 16 > data.size()) return 0;
    const std::string tag = data.substr(entry, 4);
    if (tag == "head") head = bigEndian(data, entry + 8, 4);
    if (tag == "hhea") hhea = bigEndian(data, entry + 8, 4);
  }
  if (head == 0 || hhea == 0 || head + 20 > data.size() || hhea + 12 > data.size()) return 0;
  const double unitsPerEm = bigEndian(data, head + 18, 2);
  const double widest = bigEndian(data, hhea + 10, 2);
  return unitsPerEm > 0 ? widest / unitsPerEm : 0;
}

// Characters that may end a line in a text flow however wide the frame is.
bool breaksLines(std::uint32_t c) {
  return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

PageBodyMeasure::PageBodyMeasure(pdflib::PdflibWrapper& wrapper, Reuse reuse)
    : wrapper_(wrapper), reuse_(reuse) {
  std::string joined;
  for (const std::string& entry : pdf_trees::packingSlipStylesheet()) {
    joined += (joined.empty() ? "" : " ") + entry;
  }
  dict_.stylesheet = joined;
  // The fonts under the names the style sheet uses, found in the wrapper's font folders as the
  // play finds them.
  std::map<std::string, double> widest;
  for (const auto& [name, file] : kFonts) {
    wrapper_.set_option(std::string("fontoutline={{") + name + "}={" + file + "}}");
    // Whichever folder the play takes the file from, no glyph is wider than this.
    double em = 0;
    bool found = false;
    for (const std::string& folder : wrapper_.searchPaths()) {
      const std::filesystem::path path = FileExtension::withParent(file, folder);
      if (!std::filesystem::is_regular_file(path)) continue;
      const double fileEm = widestAdvanceEm(path);
      if (fileEm <= 0) {
        found = false;
        break;
      }
      em = std::max(em, fileEm);
      found = true;
    }
    widest[name] = found ? em : 0;
  }
  static const std::regex tagEntry(R"(^(\w+) \{fontname=(\w+) fontsize=([0-9.]+) )");
  for (const std::string& entry : pdf_trees::packingSlipStylesheet()) {
    std::smatch m;
    if (!std::regex_search(entry, m, tagEntry)) continue;
    tagFonts_[m[1]] = {.size = std::stod(m[3]), .widestEm = widest[m[2]]};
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

std::string PageBodyMeasure::shapeOf(const std::vector<std::string>& paragraphs) const {
  const auto& frame = pdf_trees::kBodyFrame;
  // A point of slack for rounding in the layout.
  const double room = frame.urx - frame.llx - 1.0;
  std::string shape;
  for (const std::string& paragraph : paragraphs) {
    std::string tag;
    double width = 0;  // of the whole paragraph's line, in points
    std::string run;  // the kind of the text since the last markup: "s" blanks only, "t" other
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
      if (font == tagFonts_.end() || font->second.widestEm <= 0) return "";
      const unsigned char lead = static_cast<unsigned char>(paragraph[i]);
      const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      std::uint32_t c = bytes == 1 ? lead : lead & (0x3F >> (bytes - 1));
      for (std::size_t k = 1; k < bytes && i + k < paragraph.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(paragraph[i + k]) & 0x3F);
      }
      if (breaksLines(c)) return "";
      if (c != ' ') run = "t";
      else if (run.empty()) run = "s";
      width += (bytes == 4 ? 2 : 1) * font->second.widestEm * font->second.size;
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
                               std::string(pdf_trees::kBodyFitOptions) + " blind=true") ==
         "_stop";
}
