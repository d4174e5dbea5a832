/*
 * Fits flowing text into boxes on the page and answers queries about the result. Text is parsed
 * into a flow kept in a store under a handle; each fit lays out the next piece, writes it to the
 * page content, moves the flow's position on and records the figures for later queries. Layout
 * measures with the same glyph choice that drawing uses, through a metrics adapter over the
 * engine's fonts. Layout distances run down from the top of the box and become user coordinates on
 * output. Matchbox places collect in the same store and are dropped when another page begins to
 * use it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "textflow.hpp"
#include "textflow_layout.hpp"

namespace pdf_engine {

// Metrics of the engine's loaded fonts; inline font names load fonts as PDF_load_font does.
class EngineFlowMetrics : public FlowMetrics {
 public:
  explicit EngineFlowMetrics(Engine& engine) : engine_(engine) {}
  // Follows the choice made by `glyphCode`: the font's own glyph first, then a fallback. Both must
  // agree, or lines would be measured with other widths than they are drawn with.
  double advance(int font, char32_t cp) const override {
    const FontFile& f = file(font);
    const uint16_t glyph = f.glyph(cp);
    if (glyph == 0) [[unlikely]] {
      return engine_.glyphAdvance(font, cp);  // from a fallback font
    }
    return f.advance(glyph);
  }
  double ascender(int font) const override { return file(font).ascender(); }
  double descender(int font) const override { return file(font).descender(); }
  double capHeight(int font) const override { return file(font).capHeight(); }
  double xHeight(int font) const override { return file(font).xHeight(); }
  int font(const std::string& name, const std::string& encoding) override {
    // The empty option list means the defaults, embedded and subset. A font loaded earlier under
    // the same name is found again, so parsing a flow twice yields the same handles.
    return engine_.loadFont(name, encoding, "");
  }
  // A spot colour's handle is its index in the current document's list, so without a document
  // every name is unknown.
  int spotColor(const std::string& name) const override {
    if (engine_.doc_) {
      for (size_t i = 0; i < engine_.doc_->spots.size(); ++i) {
        if (engine_.doc_->spots[i].name == name) return static_cast<int>(i);
      }
    }
    throw EngineError("Unknown spot colour '" + name + "'");
  }
  bool hasSpotColor(int handle) const override {
    return engine_.doc_ && handle >= 0 && handle < static_cast<int>(engine_.doc_->spots.size());
  }

 private:
  // Checks the handle on each access, since font handles can come from the caller's options.
  const FontFile& file(int font) const {
    if (font < 0 || font >= static_cast<int>(engine_.fonts_.size())) {
      throw EngineError("Unknown font handle " + std::to_string(font));
    }
    return *engine_.fonts_[static_cast<size_t>(font)].file;
  }
  Engine& engine_;
};

// What one matchbox instance covered, in the user coordinates of its fit.
struct MatchboxInstance {
  std::string name;
  double x[4] = {0, 0, 0, 0},
         y[4] = {0, 0, 0, 0};  // lower left, lower right, upper right, upper left
  double width = 0, height = 0;
};

// What the info queries of a text flow answer about its last fit.
struct FitInfo {
  std::string reason;
  std::string placedText;
  size_t lines = 0;
  // Adds up over the fits of a flow, while the other fields start afresh with each fit.
  int totalLines = 0;
  int firstParagraphLines = 0, lastParagraphLines = 0;
  double firstLineDist = 0, lastLineDist = 0, fontScale = 1, leading = 0;
  int lastFont = -1;
  double lastFontSize = 0;
  double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
  double minLength = 0, maxLength = 0, minY = 0, maxY = 0;
  double endX = 0, endY = 0, textHeight = 0, textWidth = 0, used = 0;
  // Corners in the same order as in `MatchboxInstance`; they span the box width and the height of
  // the placed text.
  double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
};

class TextflowStore {
 public:
  struct Entry {
    Textflow flow;
    FitInfo info;
    // The source of the flow. Once a fit has placed all of it, its parsed form is given back
    // (a long document would hold every page's text twice over until it ends); a later fit
    // that rewinds parses it again.
    std::string text, options;
    // Or, for a flow made of runs, its runs and macros.
    bool fromRuns = false;
    std::vector<FlowRun> runs;
    std::string macros;
    // True while `flow` lacks its styles, items and matchboxes. The position and paragraph state
    // in `flow` stay valid all the time.
    bool released = false;

    // Rebuilds the flow from its source. The result stands at the start of the text, so take over
    // its parsed lists and not its position.
    Textflow parse(FlowMetrics& metrics) const {
      return fromRuns ? parseTextflowRuns(runs, macros, options, metrics)
                      : parseTextflow(text, options, metrics);
    }
  };
  // The handle is the index. A deleted flow leaves a null entry behind, so the later handles keep
  // their meaning.
  std::vector<std::unique_ptr<Entry>> flows;
  std::vector<MatchboxInstance> matchboxes;
  QPDFObjGen matchboxPage;
  unsigned long long matchboxDocument = 0;
  unsigned long long document = 0;  // unique id of the document the live flows were made in

  Entry& get(int handle) {
    if (handle < 0 || handle >= static_cast<int>(flows.size()) ||
        !flows[static_cast<size_t>(handle)]) {
      throw EngineError("Unknown textflow handle " + std::to_string(handle));
    }
    return *flows[static_cast<size_t>(handle)];
  }
};

// Creates the store on first use and drops matchboxes left from another page. Reach the store
// through this method so that stale matchboxes are gone before they are read or added to.
TextflowStore& Engine::textflowStore() {
  if (!textflows_) textflows_ = std::make_shared<TextflowStore>();
  TextflowStore& store = *textflows_;
  // Matchboxes belong to the page they were placed on; the page of a later document may carry
  // the same object number.
  const unsigned long long document = doc_ ? doc_->pdf.qpdf().getUniqueId() : 0;
  // With no page open nothing is cleared, so the matchboxes of the last page can still be queried
  // after it ends.
  if (page_ &&
      (page_->object.getObjGen() != store.matchboxPage || document != store.matchboxDocument)) {
    store.matchboxes.clear();
    store.matchboxPage = page_->object.getObjGen();
    store.matchboxDocument = document;
  }
  return store;
}

void Engine::addMatchbox(const std::string& name, const double x[4], const double y[4],
                         double width, double height) {
  MatchboxInstance instance;
  instance.name = name;
  std::copy(x, x + 4, instance.x);
  std::copy(y, y + 4, instance.y);
  instance.width = width;
  instance.height = height;
  textflowStore().matchboxes.push_back(instance);
}

// Keeps a new flow in `store`; `document`: the unique id of the current document, if any.
static int keepFlow(TextflowStore& store, std::unique_ptr<TextflowStore::Entry> entry,
                    std::optional<unsigned long long> document) {
  // Flows end with their document; their handles are not used again.
  if (document && *document != store.document) {
    // The entries are emptied but keep their places: after three flows in one document, the first
    // flow of the next gets handle 3. An old handle then fails in `get` instead of reaching a new
    // flow.
    for (auto& flow : store.flows) flow.reset();
    store.document = *document;
  }
  store.flows.push_back(std::move(entry));
  return static_cast<int>(store.flows.size() - 1);
}

int Engine::createTextflow(std::string_view text, std::string_view optlist) {
  EngineFlowMetrics metrics(*this);
  auto entry = std::make_unique<TextflowStore::Entry>();
  // Parsing comes first, so text or options that throw leave no entry behind. The entry then takes
  // its own copies of both, because the views may not outlive the call.
  entry->flow = parseTextflow(text, optlist, metrics);
  entry->text = text;
  entry->options = optlist;
  TextflowStore& store = textflowStore();
  return keepFlow(store, std::move(entry),
                  doc_ ? std::optional(doc_->pdf.qpdf().getUniqueId()) : std::nullopt);
}

int Engine::createTextflowRuns(std::vector<FlowRun> runs, std::string_view macros,
                               std::string_view optlist) {
  EngineFlowMetrics metrics(*this);
  auto entry = std::make_unique<TextflowStore::Entry>();
  entry->flow = parseTextflowRuns(runs, macros, optlist, metrics);
  entry->fromRuns = true;
  // Moved only now, since the parse above still reads the runs.
  entry->runs = std::move(runs);
  entry->macros = macros;
  entry->options = optlist;
  TextflowStore& store = textflowStore();
  return keepFlow(store, std::move(entry),
                  doc_ ? std::optional(doc_->pdf.qpdf().getUniqueId()) : std::nullopt);
}

void Engine::deleteTextflow(int handle) {
  TextflowStore& store = textflowStore();
  // Called for its check: an unknown or already deleted handle throws here.
  store.get(handle);
  store.flows[static_cast<size_t>(handle)].reset();
}

// Places the next piece of the flow in a box and returns the reason why it stopped. Any two
// opposite corners describe the box. The flow's position moves on, so repeated calls fill one box
// after another.
const std::string& Engine::fitTextflow(int handle, double llx, double lly, double urx, double ury,
                                       std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"showborder", "fitmethod", "minfontsize", "verticalalign", "firstlinedist",
                        "lastlinedist", "rewind", "maxlines", "blind"});
  FitOptions fit = fitOptionsFrom(options);
  TextflowStore& store = textflowStore();
  TextflowStore::Entry& entry = store.get(handle);
  Textflow& flow = entry.flow;
  // A released flow needs its items again even without a rewind, as the layout and the figures
  // below read them. Only the three parsed lists are taken over, so the position stays where the
  // last fit left it.
  if (entry.released) {
    EngineFlowMetrics parseMetrics(*this);
    Textflow parsed = entry.parse(parseMetrics);
    flow.styles = std::move(parsed.styles);
    flow.items = std::move(parsed.items);
    flow.matchboxes = std::move(parsed.matchboxes);
    entry.released = false;
  }
  int rewind = options.intOr("rewind", 0);
  // A positive value starts the text over, a negative one returns to where the last fit began, and
  // 0 goes on.
  if (rewind > 0) {
    flow.position = 0;
    flow.paragraphStart = true;
  } else if (rewind < 0) {
    flow.position = flow.previousStart;
    flow.paragraphStart = flow.previousParagraphStart;
  }
  // Stored after the rewind, so rewinding by -1 again repeats the same piece: after fits of items
  // 0 to 40 and 40 to 75, each further -1 starts at 40.
  flow.previousStart = flow.position;
  flow.previousParagraphStart = flow.paragraphStart;

  double left = std::min(llx, urx), width = std::abs(urx - llx), height = std::abs(ury - lly);
  // The upper edge is the smaller y on a top-down page. For y values 100 and 300 it is 100 there
  // and 300 on a bottom-up page.
  double top = page_->topdown ? std::min(lly, ury) : std::max(lly, ury);
  EngineFlowMetrics metrics(*this);
  FlowLayout layout =
      layoutTextflow(flow, flow.position, flow.paragraphStart, width, height, fit, metrics);
  FitInfo& info = entry.info;
  // Saved before the reset, because the running line count must survive it.
  int total = info.totalLines;
  info = FitInfo();
  // A blind fit writes nothing and leaves the placed text empty, but the position still moves on.
  // Fitting with rewind -1 afterwards draws the same piece.
  if (!options.boolOr("blind", false)) {
    emitTextflow(layout, flow, left, top, width, height, options.boolOr("showborder", false),
                 fit.method == FitOptions::Method::Clip, info.placedText);
    // Kept until the document ends, for every flow of every page: without the room it grew into.
    info.placedText.shrink_to_fit();
  }
  flow.position = layout.end;
  flow.paragraphStart = layout.endParagraphStart;

  // The answers of the info queries, in user coordinates.
  double down = page_->topdown ? 1 : -1;
  // With the top at 700, a baseline 12 below it is 688 on a bottom-up page and 712 on a top-down
  // one.
  auto yOf = [&](double distance) { return top + down * distance; };
  info.reason = layout.reason;
  info.lines = layout.lines.size();
  info.totalLines = total + static_cast<int>(layout.lines.size());
  info.fontScale = layout.scale;
  info.firstLineDist = layout.firstLineDist;
  info.lastLineDist = layout.lastLineDist;
  // The share counts flow items, not characters: position 30 of 120 items gives 0.25. An empty
  // flow counts as fully used.
  info.used = flow.items.empty()
                  ? 1
                  : static_cast<double>(flow.position) / static_cast<double>(flow.items.size());
  double textHeight = 0;
  if (!layout.lines.empty()) {
    const PlacedLine& first = layout.lines.front();
    const PlacedLine& last = layout.lines.back();
    // Baselines 10 and 58 with a first line distance of 10 and a last of 3 give 61. For a single
    // line it is the sum of the two distances.
    textHeight = last.baseline - first.baseline + layout.firstLineDist + layout.lastLineDist;
    info.leading = last.leading;
    info.endX = left + last.x + last.width;
    info.endY = yOf(last.baseline);
    // The extremes start from the first line; starting from 0 would make 0 the shortest length and
    // distort the y range.
    info.minLength = info.maxLength = first.width;
    info.minY = info.maxY = yOf(first.baseline);
    info.leftX = left + first.x;
    info.leftY = yOf(first.baseline);
    info.rightX = left + first.x + first.width;
    info.rightY = info.leftY;
    int paragraphs = 0;
    for (const PlacedLine& line : layout.lines) {
      double y = yOf(line.baseline);
      info.minLength = std::min(info.minLength, line.width);
      info.maxLength = std::max(info.maxLength, line.width);
      info.minY = std::min(info.minY, y);
      info.maxY = std::max(info.maxY, y);
      // On a tie the earlier line stays, so the y belongs to the topmost line that reaches that
      // far.
      if (left + line.x < info.leftX) {
        info.leftX = left + line.x;
        info.leftY = y;
      }
      if (left + line.x + line.width > info.rightX) {
        info.rightX = left + line.x + line.width;
        info.rightY = y;
      }
      // The first line in the box does not count as a change of paragraph. Five lines with
      // paragraph starts at the first and third give 2 lines for the first paragraph and 3 for the
      // last.
      if (line.paragraphStart && &line != &first) {
        ++paragraphs;
        info.lastParagraphLines = 0;
      }
      if (paragraphs == 0) ++info.firstParagraphLines;
      ++info.lastParagraphLines;
      for (const PlacedRun& run : line.runs) {
        const TextStyle& style = flow.styles[static_cast<size_t>(run.style)];
        // The last run of the last line wins. The font is the one its style names, even where a
        // fallback font drew the characters; the size includes the shrinking by the fit.
        info.lastFont = style.font;
        info.lastFontSize = style.fontSize * layout.scale;
      }
    }
  }
  info.textHeight = textHeight;
  info.textWidth = info.maxLength;
  // Without any line the text height is 0 and the bottom falls on the top edge.
  double bottom = yOf(textHeight);
  double xs[4] = {left, left + width, left + width, left};
  double ys[4] = {bottom, bottom, top, top};
  std::copy(xs, xs + 4, info.x);
  std::copy(ys, ys + 4, info.y);
  // Must stay below the drawing and the info loop, which read the styles and items. Assigning
  // fresh vectors gives the memory back, where clear() would keep the capacity.
  if (!flow.items.empty() && flow.position >= flow.items.size()) {
    flow.styles = std::vector<TextStyle>();
    flow.items = std::vector<FlowItem>();
    flow.matchboxes = std::vector<MatchboxSpec>();
    entry.released = true;
  }
  // `layout` ends with this call, so the returned reference has to point to the interned copy.
  return *strings_.find(strings_.intern(layout.reason));
}

// Writes a laid-out piece between q and Q, in painting order: border, matchboxes, clip, text,
// underlines. The clip comes after the matchboxes and so does not cut them. The placed text is
// collected on the way as UTF-8.
void Engine::emitTextflow(const FlowLayout& layout, const Textflow& flow, double left, double top,
                          double width, double height, bool showBorder, bool clip,
                          std::string& placedText) {
  PageState& page = *page_;
  TextflowStore& store = textflowStore();
  double down = page.topdown ? 1 : -1;
  auto yOf = [&](double distance) { return top + down * distance; };
  // A rectangle from `x` over `w`, between the distances `from` and `to` below the box top.
  auto rect = [&](double x, double from, double w, double to) {
    double y1 = yOf(from), y2 = yOf(to);
    // Taking the smaller y and the absolute difference gives a positive height on both kinds of
    // page.
    appendNumbers({x, std::min(y1, y2), w, std::abs(y2 - y1)});
    page.content += "re\n";
  };
  endOpenPath();
  page.content += "q\n";
  if (showBorder) {
    page.content += "0 G 1 w\n";
    rect(left, 0, width, height);
    page.content += "S\n";
  }

  // Matchboxes lie under the text; each stretch of one matchbox on a line is one instance.
  for (const PlacedLine& line : layout.lines) {
    // `i` jumps over the runs already covered. Runs with matchboxes 0, 0, none, 0 make two
    // instances: one over the first two runs and one over the last.
    for (size_t i = 0; i < line.runs.size();) {
      const TextStyle& style = flow.styles[static_cast<size_t>(line.runs[i].style)];
      int box = style.matchbox;
      size_t j = i + 1;
      double end = line.runs[i].x + line.runs[i].width;
      double above = 0, below = 0;
      // How far the box reaches from the baseline for a style, as a positive distance. An ascender
      // of 900 at size 12 and scale 0.5 gives 5.4. A plain number is taken as it is, without the
      // scale, and an unreadable one counts as 0.
      auto reach = [&](const TextStyle& s, const std::string& how, bool up) {
        const FontFile& f = *fonts_[static_cast<size_t>(s.font)].file;
        double size = s.fontSize * layout.scale / 1000;
        if (how == "ascender") return f.ascender() * size;
        if (how == "capheight") return f.capHeight() * size;
        if (how == "xheight") return f.xHeight() * size;
        if (how == "fontsize") return up ? size * 1000 : 0.0;
        if (how == "descender") return -f.descender() * size;
        if (how == "none") return 0.0;
        return OptionList::parseNumber(how).value_or(0);
      };
      if (box < 0) {
        i = j;
        continue;
      }
      const MatchboxSpec& spec = flow.matchboxes[static_cast<size_t>(box)];
      for (size_t k = i; k < line.runs.size() &&
                         flow.styles[static_cast<size_t>(line.runs[k].style)].matchbox == box;
           ++k) {
        const TextStyle& s = flow.styles[static_cast<size_t>(line.runs[k].style)];
        // The largest reach among the runs counts, so one box encloses mixed sizes. Both values
        // start at 0, so the box holds at least its baseline.
        above = std::max(above, reach(s, spec.boxTop, true));
        below = std::max(below, reach(s, spec.boxBottom, false));
        end = line.runs[k].x + line.runs[k].width;
        j = k + 1;
      }
      double x = left + line.runs[i].x, w = end - line.runs[i].x;
      // A baseline at 50 with 9 above and 2 below gives the distances 41 and 52, a height of 11.
      double from = line.baseline - above, to = line.baseline + below;
      if (spec.fill) {
        emitColor(spec.fillColor, false);
        rect(x, from, w, to);
        page.content += "f\n";
      }
      if (spec.stroke) {
        emitColor(spec.strokeColor, true);
        appendNumbers({spec.borderWidth});
        page.content += "w\n";
        rect(x, from, w, to);
        page.content += "S\n";
      }
      // Recorded even without fill or stroke, so an invisible matchbox can still be queried for
      // its place.
      MatchboxInstance instance;
      instance.name = spec.name;
      // `to` lies further down the page and is the lower edge; the corners start at the lower
      // left.
      double ys[4] = {yOf(to), yOf(to), yOf(from), yOf(from)};
      double xs[4] = {x, x + w, x + w, x};
      std::copy(xs, xs + 4, instance.x);
      std::copy(ys, ys + 4, instance.y);
      instance.width = w;
      instance.height = to - from;
      store.matchboxes.push_back(instance);
      i = j;
    }
  }

  if (clip) {
    // The clip lasts until the Q at the end and so holds for the underlines too.
    rect(left, 0, width, height);
    page.content += "W n\n";
  }
  page.content += "BT\n";
  // Points into `layout`, which outlives this call. Underlines wait here because paths may not be
  // painted between BT and ET.
  std::vector<const PlacedRun*> underlined;
  std::vector<double> underlineBaselines;
  std::deque<PlacedRun> leaders;  // the runs of leader copies, drawn like text
  // The text state and line start last written in this text object: a run that keeps them
  // writes neither again, and a new line start is a move from the last one.
  std::string textState;
  bool positioned = false;
  double lineX = 0, lineY = 0;
  // The codes of the first 256 characters that a font draws with its own glyphs, as glyphCode
  // gave them on this page: a code once given stays, so the same character needs no lookup.
  struct OwnCodes {
    int font;
    std::array<GlyphCodes::Code, 256> codes;  // slice -1: not drawn yet
  };
  std::deque<OwnCodes> ownCodes;  // stays in place as it grows
  auto ownCodesOf = [&](int styleFont) -> OwnCodes& {
    auto table = std::find_if(ownCodes.begin(), ownCodes.end(),
                              [styleFont](const OwnCodes& t) { return t.font == styleFont; });
    if (table != ownCodes.end()) return *table;
    ownCodes.push_back(OwnCodes{styleFont, {}});
    // Slice 0 is a valid slice, so the zeroed table must be marked -1 or each entry would look
    // known.
    ownCodes.back().codes.fill({-1, 0});
    return ownCodes.back();
  };
  // Keeps a code only if the style's font really has the character. The font may also serve as the
  // source of a replacement, and such a code does not count as its own glyph.
  auto drawnCode = [&](OwnCodes& table, char32_t cp, int font, int slice) -> DrawnCode {
    const int styleFont = table.font;
    if (cp >= 256) return glyphCode(styleFont, cp, font, slice);
    GlyphCodes::Code& known = table.codes[cp];
    if (known.slice >= 0) return {styleFont, known};
    DrawnCode drawn = glyphCode(styleFont, cp, font, slice);
    if (drawn.font == styleFont && fonts_[static_cast<size_t>(styleFont)].file->glyph(cp) != 0) {
      known = drawn.code;
    }
    return drawn;
  };
  // One run of characters at its place on `line`; `counted` adds it to the placed text.
  auto emitRun = [&](const PlacedRun& run, const PlacedLine& line, bool counted) {
    const TextStyle& style = flow.styles[static_cast<size_t>(run.style)];
    double size = style.fontSize * layout.scale;
    double scaling = style.horizScaling / 100;
    // The run starts in the font and slice of its first glyph and changes them where a glyph
    // needs it (another slice, or a fallback font for a character the style's font lacks).
    int font = style.font, slice = 0;
    if (!run.text.empty()) {
      DrawnCode first = glyphCode(style.font, run.text.front(), -1, 0);
      font = first.font;
      slice = first.code.slice;
    }
    docFont(font);
    page.fonts.insert({font, slice});
    // The state is written to the page first and then compared with the last one; if the bytes are
    // equal they are cut off again. This catches any change without comparing style fields one by
    // one.
    const size_t stateStart = page.content.size();
    emitColor(style.fillColor, false);
    // Rendering modes 1 and 2 stroke the outline, and 5 and 6 do the same while adding to the
    // clip, so the remainder by 4 covers all four.
    if (style.textRendering % 4 == 1 || style.textRendering % 4 == 2) {
      emitColor(style.strokeColor, true);
    }
    selectFont(font, slice, size);
    appendNumbers({static_cast<double>(style.textRendering)});
    page.content += "Tr ";
    // Tz also stretches the character spacing, so it is divided out here: a spacing of 2 at 50
    // percent is written as 4 and shows as 2.
    appendNumbers({style.charSpacing * layout.scale / scaling});
    page.content += "Tc ";
    appendNumbers({style.horizScaling});
    page.content += "Tz ";
    appendNumbers({style.textRise * layout.scale});
    page.content += "Ts\n";
    if (page.content.compare(stateStart, std::string::npos, textState) == 0) {
      page.content.resize(stateStart);
    } else {
      textState = page.content.substr(stateStart);
    }
    const double x = left + run.x, y = yOf(line.baseline);
    if (positioned) {
      // Td starts from the last line start, which `lineX` and `lineY` hold, not from where the
      // last run's text ended. Text space runs upwards, so the vertical part turns round on
      // top-down pages.
      appendNumbers({x - lineX, page.topdown ? lineY - y : y - lineY});
      page.content += "Td\n[(";
    } else {
      appendNumbers({1, 0, 0, page.topdown ? -1.0 : 1.0, x, y});
      page.content += "Tm\n[(";
    }
    positioned = true;
    lineX = x;
    lineY = y;
    // Numbers in a TJ array are thousandths of the font size and move to the left, hence the
    // minus. An extra of 1.5 per blank at size 12, with no word spacing or scaling, gives -125.
    double blankShift =
        -(run.blankExtra + style.wordSpacing * layout.scale) * 1000 / size / scaling;
    OwnCodes& codes = ownCodesOf(style.font);
    // The string's bytes and the placed text are gathered and appended a few hundred at a time:
    // appending them one by one cost more than choosing them.
    char shown[256], placed[256];
    size_t shownCount = 0, placedCount = 0;
    auto flushShown = [&] {
      page.content.append(shown, shownCount);
      shownCount = 0;
    };
    for (char32_t cp : run.text) {
      auto [drawnBy, code] = drawnCode(codes, cp, font, slice);
      // The string so far belongs to the old font and must be shown before the Tf. Clearing
      // `textState` makes the next run write its whole state, because the recorded font is no
      // longer the current one.
      if (drawnBy != font || code.slice != slice) [[unlikely]] {
        font = drawnBy;
        slice = code.slice;
        flushShown();
        page.content += ")] TJ\n";
        selectFont(font, slice, size);
        page.content += "[(";
        textState.clear();
      }
      // One code takes up to two characters when escaped.
      if (shownCount + 2 > sizeof shown) flushShown();
      unsigned char byte = code.byte;
      if (byte == '(' || byte == ')' || byte == '\\') shown[shownCount++] = '\\';
      if (byte == '\r') {
        shown[shownCount++] = '\\';
        shown[shownCount++] = 'r';
      } else if (byte == '\n') {
        shown[shownCount++] = '\\';
        shown[shownCount++] = 'n';
      } else {
        shown[shownCount++] = static_cast<char>(byte);
      }
      // Tests the character and not the byte, as a blank may have any byte as its code. The bytes
      // gathered so far go out first, so that the shift stands right after the blank.
      if (cp == U' ' && std::abs(blankShift) > 1e-9) {
        flushShown();
        page.content += ")";
        appendNumbers({blankShift});
        page.content += "(";
      }
      // The placed text for the info query, as UTF-8; leaders are drawing, not text.
      if (!counted) continue;
      if (placedCount + 4 > sizeof placed) {
        placedText.append(placed, placedCount);
        placedCount = 0;
      }
      // The byte count follows the size of the code point: U+00E9 becomes C3 A9 and U+20AC becomes
      // E2 82 AC.
      if (cp < 0x80) {
        placed[placedCount++] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        placed[placedCount++] = static_cast<char>(0xC0 | (cp >> 6));
        placed[placedCount++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        placed[placedCount++] = static_cast<char>(0xE0 | (cp >> 12));
        placed[placedCount++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        placed[placedCount++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        placed[placedCount++] = static_cast<char>(0xF0 | (cp >> 18));
        placed[placedCount++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        placed[placedCount++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        placed[placedCount++] = static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    flushShown();
    placedText.append(placed, placedCount);
    page.content += ")] TJ\n";
    if (style.underline && counted) {
      underlined.push_back(&run);
      underlineBaselines.push_back(line.baseline);
    }
  };
  // Copies of a tab's leader over the gap that the tab leaves.
  auto emitLeader = [&](const PlacedRun& tab, const PlacedLine& line) {
    const TextStyle& style = flow.styles[static_cast<size_t>(tab.style)];
    double size = style.fontSize * layout.scale;
    double copyWidth = 0;
    // Measures with fallback fonts included, like the drawing, so the copies join without gaps
    // when a character comes from another font.
    for (char32_t cp : style.leader) copyWidth += glyphAdvance(style.font, cp) * size / 1000;
    copyWidth *= style.horizScaling / 100;
    if (copyWidth <= 0) return;
    double from = tab.x, to = tab.x + tab.width;
    // Rounding up to a multiple of the copy width from the left edge of the box lines the copies
    // up across lines. With width 4 and a gap from 10 to 30 they start at 12, and four of them
    // fit. The small tolerances keep rounding errors from losing a copy.
    if (style.leaderAlignment == "grid") from = std::ceil(from / copyWidth - 1e-9) * copyWidth;
    int copies = static_cast<int>(std::floor((to - from) / copyWidth + 1e-9));
    if (copies <= 0) return;
    double step = copyWidth;
    if (style.leaderAlignment == "justify" && copies > 1) {
      // Spreads the rest so that the last copy ends at the end of the gap: width 4 from 10 to 32
      // gives five copies in steps of 4.5, the last from 28 to 32. A single copy would divide by
      // zero and is left out.
      step = (to - from - copyWidth) / (copies - 1);
    }
    for (int i = 0; i < copies; ++i) {
      leaders.push_back({tab.style, style.leader, from + i * step, copyWidth, 0});
      emitRun(leaders.back(), line, false);
    }
  };
  for (const PlacedLine& line : layout.lines) {
    if (!placedText.empty() || &line != &layout.lines.front()) placedText += '\n';
    for (const PlacedRun& run : line.runs) {
      // A tab is a run of its own, holding just the tab character. It is not drawn and adds
      // nothing to the placed text.
      if (run.text == U"\t") {
        if (!flow.styles[static_cast<size_t>(run.style)].leader.empty()) emitLeader(run, line);
        continue;
      }
      emitRun(run, line, true);
    }
  }
  page.content += "ET\n";
  for (size_t i = 0; i < underlined.size(); ++i) {
    const PlacedRun& run = *underlined[i];
    const TextStyle& style = flow.styles[static_cast<size_t>(run.style)];
    double size = style.fontSize * layout.scale;
    // A negative width and a position of 1e8 or more stand for unset values. At size 18 the line
    // is then 1 thick and centred 1.8 below the baseline, from 1.3 to 2.3. A given position counts
    // upwards, so its sign is turned.
    double thickness = style.underlineWidth >= 0 ? style.underlineWidth : size / 18;
    double below = style.underlinePosition < 1e8 ? -style.underlinePosition : size / 10;
    emitColor(style.fillColor, false);
    rect(left + run.x, underlineBaselines[i] + below - thickness / 2, run.width,
         underlineBaselines[i] + below + thickness / 2);
    page.content += "f\n";
  }
  page.content += "Q\n";
  // Q undoes the fonts selected above, so they must not count as the current font for later text.
  page.textFont = -1;
}

// Answers from the figures of the last fit; before any fit these are the defaults of `FitInfo`.
// Text answers are indexes into the interned strings.
double Engine::infoTextflow(int handle, std::string_view keyword) {
  const FitInfo& info = textflowStore().get(handle).info;
  static const std::map<std::string_view, double FitInfo::*> numbers = {
      {"firstlinedist", &FitInfo::firstLineDist},
      {"lastlinedist", &FitInfo::lastLineDist},
      {"fontscale", &FitInfo::fontScale},
      {"leading", &FitInfo::leading},
      {"lastfontsize", &FitInfo::lastFontSize},
      {"leftlinex", &FitInfo::leftX},
      {"leftliney", &FitInfo::leftY},
      {"rightlinex", &FitInfo::rightX},
      {"rightliney", &FitInfo::rightY},
      {"minlinelength", &FitInfo::minLength},
      {"maxlinelength", &FitInfo::maxLength},
      {"minliney", &FitInfo::minY},
      {"maxliney", &FitInfo::maxY},
      {"textendx", &FitInfo::endX},
      {"textendy", &FitInfo::endY},
      {"textheight", &FitInfo::textHeight},
      {"textwidth", &FitInfo::textWidth},
      {"used", &FitInfo::used},
  };
  auto found = numbers.find(keyword);
  if (found != numbers.end()) return info.*(found->second);
  if (keyword == "boxlinecount") return static_cast<double>(info.lines);
  if (keyword == "totallines") return info.totalLines;
  if (keyword == "firstparalinecount") return info.firstParagraphLines;
  if (keyword == "lastparalinecount") return info.lastParagraphLines;
  if (keyword == "lastfont") return info.lastFont;
  if (keyword == "lastmark" || keyword == "split") return 0;
  // No path objects are made for the text's outline.
  if (keyword == "boundingbox") return -1;
  if (keyword == "returnreason") return strings_.intern(info.reason);
  if (keyword == "fittext") return strings_.intern(info.placedText);
  if (keyword.size() == 2 && (keyword[0] == 'x' || keyword[0] == 'y') && keyword[1] >= '1' &&
      keyword[1] <= '4') {
    // Corners are numbered from 1 in the keyword and from 0 in the arrays: "y3" reads y[2], the
    // upper right.
    size_t corner = static_cast<size_t>(keyword[1] - '1');
    return keyword[0] == 'x' ? info.x[corner] : info.y[corner];
  }
  throw EngineError("Unknown keyword '" + std::string(keyword) + "'");
}

double Engine::infoMatchbox(std::string_view name, int num, std::string_view keyword) {
  const std::vector<MatchboxInstance>& boxes = textflowStore().matchboxes;
  // For "*" the distinct names count, in the order they were first placed, and `num` picks one of
  // them starting at 1.
  if (name == "*") {
    std::vector<std::string> names;
    for (const MatchboxInstance& box : boxes) {
      if (std::find(names.begin(), names.end(), box.name) == names.end()) names.push_back(box.name);
    }
    if (keyword == "count") return static_cast<double>(names.size());
    if (keyword == "name") {
      if (num < 1 || num > static_cast<int>(names.size())) return -1;
      return strings_.intern(names[static_cast<size_t>(num - 1)]);
    }
    throw EngineError("Keyword '" + std::string(keyword) + "' is not allowed for all matchboxes");
  }
  std::vector<const MatchboxInstance*> named;
  for (const MatchboxInstance& box : boxes) {
    if (box.name == name) named.push_back(&box);
  }
  if (keyword == "count") return static_cast<double>(named.size());
  bool exists = num >= 1 && num <= static_cast<int>(named.size());
  if (keyword == "exists") return exists ? 1 : 0;
  static const std::vector<std::string_view> known = {
      "width", "height", "boundingbox", "rectangle", "x1", "y1",  "x2",
      "y2",    "x3",     "y3",          "x4",        "y4", "name"};
  // Checked before the instance is looked at, so a misspelt keyword fails even when no such
  // matchbox exists. A known keyword for a missing instance gives 0.
  if (std::find(known.begin(), known.end(), keyword) == known.end()) {
    throw EngineError("Unknown keyword '" + std::string(keyword) + "'");
  }
  if (!exists) return 0;
  const MatchboxInstance& box = *named[static_cast<size_t>(num - 1)];
  if (keyword == "width") return box.width;
  if (keyword == "height") return box.height;
  if (keyword == "name") return strings_.intern(box.name);
  // No path objects are made for a matchbox's outline.
  if (keyword == "boundingbox" || keyword == "rectangle") return -1;
  // Just x1 to y4 are left here, as the list above turned away everything else.
  size_t corner = static_cast<size_t>(keyword[1] - '1');
  return keyword[0] == 'x' ? box.x[corner] : box.y[corner];
}

const std::string& Engine::fitTextOnce(std::string_view text, std::string_view textOptions,
                                       double llx, double lly, double urx, double ury,
                                       std::string_view fitOptions, int* handle) {
  // Checked before the flow is made, so a call outside a page leaves no flow in the store.
  requireScope(Scope::Page);
  int flow = createTextflow(text, textOptions);
  // Set before the fit, so the caller has the handle even if the fit throws. The flow stays in the
  // store and can be fitted further, queried or deleted.
  if (handle) *handle = flow;
  return fitTextflow(flow, llx, lly, urx, ury, fitOptions);
}

}  // namespace pdf_engine
