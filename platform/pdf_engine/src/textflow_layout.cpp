/*
 * Breaks a parsed text flow into lines, places them in a box, and shrinks the text when the fit
 * method asks for it. layoutTextflow runs a fresh Layouter for each scale it tries, then shifts
 * the baselines for the vertical alignment. For each line, run calls nextLine, place and the
 * distance methods in that order, because place reuses the widths nextLine measured and the first
 * line's distance may need the heights place found. Baselines count downward from the top of the
 * box.
 */
#include "textflow_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

// Slack for comparisons, so that rounding does not wrap or drop a line that fits exactly.
constexpr double kEpsilon = 1e-6;

// Blanks where lines may break; the no-break and figure spaces are not among them.
bool isBlank(char32_t c) {
  if (c < 0x2000) return c == U' ' || c == U'\t';
  return (c <= 0x200A && c != 0x2007) || c == 0x205F || c == 0x3000;
}
// Characters after which a line may break and that stay on the line.
bool breaksAfter(char32_t c) {
  return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0xAD || c == 0x200B;
}
// Shown only when a line breaks after them (soft hyphen) or never (zero-width space).
bool isInvisible(char32_t c) { return c == 0xAD || c == 0x200B; }

// Wrap is the one ending the layout chooses itself. The others come from a command or the end of
// the flow, and place() then uses the alignment for last lines.
enum class Ending { Wrap, Line, Paragraph, Page, End };

// Items from begin up to contentEnd are placed, and the next line starts at end. Between the two
// lie trimmed blanks, the command that ended the line, or nothing.
struct LineBreak {
  size_t begin = 0, contentEnd = 0, end = 0;
  Ending ending = Ending::End;
};

// Lays out the flow at one scale. It refers to the flow, metrics and options without copying them,
// so they must outlive it. Its const methods write the mutable members, so one object must not
// serve two threads at once.
class Layouter {
 public:
  Layouter(const Textflow& flow, const FlowMetrics& metrics, double width, double height,
           const FitOptions& options, double scale)
      : flow_(flow),
        metrics_(metrics),
        width_(width),
        height_(height),
        options_(options),
        scale_(scale) {}

  FlowLayout run(size_t start, bool paragraphStart) {
    FlowLayout layout;
    layout.scale = scale_;
    size_t pos = start;
    bool parStart = paragraphStart;
    double baseline = 0;
    const auto& items = flow_.items;
    if (pos < items.size() && (width_ <= kEpsilon || height_ <= kEpsilon)) {
      layout.reason = "_boxempty";
    }
    while (layout.reason.empty() && pos < items.size()) {
      // Tested only while items remain, so a flow that ends on the last permitted line still
      // reports "_stop".
      if (options_.maxLines > 0 && static_cast<int>(layout.lines.size()) >= options_.maxLines) {
        layout.reason = "_boxfull";
        break;
      }
      LineBreak br = nextLine(pos, parStart);
      PlacedLine line = place(br, parStart);
      // The first baseline is measured from the top of the box. Each later one lies its own line's
      // leading below the one before, so 12 and a leading of 14 give 26.
      double b = layout.lines.empty() ? firstLineDist(line) : baseline + line.leading;
      double last = lastLineDist(line);
      if (b + last > height_ + kEpsilon) {
        // With clipping, a line that the box's bottom cuts shows what is inside the box; the
        // next fit places it again in full.
        if (options_.method == FitOptions::Method::Clip && b - line.ascent < height_ - kEpsilon) {
          if (layout.lines.empty()) layout.firstLineDist = b;
          line.baseline = b;
          layout.lastLineDist = last;
          layout.textHeight = b + last;
          layout.lines.push_back(std::move(line));
        }
        layout.reason = layout.lines.empty() ? "_boxempty" : "_boxfull";
        break;
      }
      if (layout.lines.empty()) layout.firstLineDist = b;
      line.baseline = b;
      baseline = b;
      layout.lastLineDist = last;
      layout.textHeight = b + last;
      layout.lines.push_back(std::move(line));
      // Only a line that fitted moves pos, so the next fit begins with the first line that did
      // not.
      pos = br.end;
      parStart = br.ending == Ending::Paragraph;
      if (br.ending == Ending::Page) layout.reason = "_nextpage";
    }
    if (layout.reason.empty()) layout.reason = "_stop";
    layout.end = pos;
    layout.endParagraphStart = parStart;
    return layout;
  }

 private:
  const TextStyle& style(size_t item) const {
    return flow_.styles[static_cast<size_t>(flow_.items[item].style)];
  }
  double size(const TextStyle& s) const { return s.fontSize * scale_; }

  double blankWidth(const TextStyle& s) const {
    return fontAdvance(s.font, U' ') * size(s) / 1000 * s.horizScaling / 100;
  }

  // The metrics' advance, kept for the first 256 characters of each font: every character of a
  // line is measured once to break it and again for each trial scale. A font may answer its
  // first request for a glyph more exactly than its later ones; both answers are kept as given.
  double fontAdvance(int font, char32_t c) const {
    if (c >= 256) return metrics_.advance(font, c);
    if (advanceFont_ != font || !advances_) {
      auto known = std::find_if(advanceTables_.begin(), advanceTables_.end(),
                                [font](const AdvanceTable& t) { return t.font == font; });
      if (known == advanceTables_.end()) {
        known = advanceTables_.insert(advanceTables_.end(), AdvanceTable{font, {}});
        known->values.fill(std::numeric_limits<double>::quiet_NaN());
      }
      advanceFont_ = font;
      advances_ = &known->values;
    }
    double& kept = (*advances_)[c];
    if (!std::isnan(kept)) return kept;
    const double first = metrics_.advance(font, c);
    kept = metrics_.advance(font, c);
    return first;
  }

  // The advance of a character at `x` from the line start (tabs depend on it).
  double advance(size_t item, double x) const {
    const TextStyle& s = style(item);
    char32_t c = flow_.items[item].codePoint;
    if (isInvisible(c)) return 0;
    if (c == U'\t') {
      for (double stop : s.rulerTabs ? s.ruler : std::vector<double>{}) {
        if (stop * scale_ > x + kEpsilon) return stop * scale_ - x;
      }
      // size(s) already holds the scale, so only a tab size in points is multiplied by it. With
      // stops every 36 points, x = 50 gives 2 * 36 - 50 = 22. The epsilon counts a position that
      // rounding left just short of a stop as being on it, so the tab goes on to the next stop.
      double tab = s.tabSize.percent ? s.tabSize.of(size(s)) : s.tabSize.value * scale_;
      if ((s.ruler.empty() || !s.rulerTabs) && tab > kEpsilon)
        return (std::floor(x / tab + kEpsilon) + 1) * tab - x;
      // With a ruler in force but no stop left, or with no tab size, a tab is as wide as a blank.
      return blankWidth(s) + s.wordSpacing * scale_;
    }
    double w =
        fontAdvance(s.font, c) * size(s) / 1000 * s.horizScaling / 100 + s.charSpacing * scale_;
    if (c == U' ') w += s.wordSpacing * scale_;
    return w;
  }

  double indents(size_t item, bool parStart) const {
    const TextStyle& s = style(item);
    return s.leftIndent.of(width_) + s.rightIndent.of(width_) +
           (parStart ? s.parIndent.of(width_) : 0);
  }

  // Finds the line that starts at begin by remembering the last place where it may break and
  // returning there at the first character that does not fit. It leaves the advances in widths_,
  // so place() must follow before another nextLine().
  LineBreak nextLine(size_t begin, bool parStart) const {
    const auto& items = flow_.items;
    LineBreak br;
    br.begin = begin;
    double available = width_ - indents(begin, parStart);
    double x = 0;
    size_t lastBreak = std::string::npos;
    size_t j = begin;
    bool previousBlank = false;  // of the character before j
    widths_.clear();
    for (; j < items.size(); ++j) {
      const FlowItem& item = items[j];
      if (item.kind != FlowItem::Kind::Char) {
        br.end = j + 1;
        br.contentEnd = j;
        br.ending = item.kind == FlowItem::Kind::NextLine        ? Ending::Line
                    : item.kind == FlowItem::Kind::NextParagraph ? Ending::Paragraph
                                                                 : Ending::Page;
        break;
      }
      double w = advance(j, x);
      widths_.push_back(w);
      const bool blank = isBlank(item.codePoint);
      // Blanks never start a wrap, so they may hang over the edge and are trimmed below. j > begin
      // keeps at least one character on the line, without which run() would not advance in a
      // narrow box. A word with no break place is cut at j.
      if (!blank && j > begin && x + w > available + kEpsilon) {
        br.end = br.contentEnd = lastBreak != std::string::npos ? lastBreak : j;
        br.ending = Ending::Wrap;
        break;
      }
      x += w;
      // A hyphen only breaks after a word: "-5" at a word's start stays together.
      bool afterWord = j > begin && !previousBlank;
      if ((blank || (breaksAfter(item.codePoint) && afterWord)) && !style(j).avoidBreak) {
        lastBreak = j + 1;
      }
      previousBlank = blank;
    }
    if (j == items.size()) {
      br.end = br.contentEnd = items.size();
      br.ending = Ending::End;
    }
    // Trimmed blanks stay between contentEnd and end, so they take no part in the alignment and
    // the next line does not begin with them.
    while (br.contentEnd > begin && items[br.contentEnd - 1].kind == FlowItem::Kind::Char &&
           isBlank(items[br.contentEnd - 1].codePoint)) {
      --br.contentEnd;
    }
    return br;
  }

  // Turns a break into positioned runs: it finds the line's heights, gathers characters into runs
  // measured from 0, then shifts or stretches them for the alignment. br must come from the latest
  // nextLine(), whose widths it reads.
  PlacedLine place(const LineBreak& br, bool parStart) const {
    const auto& items = flow_.items;
    PlacedLine line;
    line.paragraphStart = parStart;
    size_t styleItem = std::min(br.begin, items.size() - 1);
    // The last item may be the command or a trimmed blank; its style decides the alignment when
    // the line did not wrap.
    line.lastStyle = items[br.end > br.begin ? br.end - 1 : styleItem].style;
    // Line metrics from every character's style, or the command's for an empty line.
    double capHeight = 0, xHeight = 0;
    auto measure = [&](const TextStyle& s) {
      double sz = size(s);
      // An empty line before any font was set (a flow that opens with a line break) shows
      // nothing; only its leading counts.
      if (s.font < 0) {
        line.leading =
            std::max(line.leading, s.leading.percent ? s.leading.of(sz) : s.leading.value * scale_);
        return;
      }
      line.ascent = std::max(line.ascent, metrics_.ascender(s.font) * sz / 1000);
      line.descent = std::max(line.descent, -metrics_.descender(s.font) * sz / 1000);
      capHeight = std::max(capHeight, metrics_.capHeight(s.font) * sz / 1000);
      xHeight = std::max(xHeight, metrics_.xHeight(s.font) * sz / 1000);
      line.leading =
          std::max(line.leading, s.leading.percent ? s.leading.of(sz) : s.leading.value * scale_);
    };
    // A style measured once per stretch: the largest of equal values is the same.
    int measured = -1;
    for (size_t i = br.begin; i < br.contentEnd; ++i) {
      if (items[i].style == measured) continue;
      measured = items[i].style;
      measure(style(i));
    }
    if (br.contentEnd == br.begin) measure(style(styleItem));
    if (const TextStyle& s = style(styleItem); s.fixedLeading) {
      // The line keeps the leading of its first character, however large the later ones are.
      line.leading = s.leading.percent ? s.leading.of(size(s)) : s.leading.value * scale_;
    }
    capHeight_ = capHeight;
    xHeight_ = xHeight;

    // A soft hyphen shows only when the line wrapped right after it. nextLine gave it no width, so
    // it is placed as "-" with that character's width.
    bool hyphen = br.ending == Ending::Wrap && br.contentEnd > br.begin &&
                  items[br.contentEnd - 1].codePoint == 0xAD;
    double x = 0;
    int blanks = 0;
    for (size_t i = br.begin; i < br.contentEnd; ++i) {
      const FlowItem& item = items[i];
      bool shown = !isInvisible(item.codePoint) || (hyphen && i + 1 == br.contentEnd);
      // As nextLine measured it: the line starts at the same place and tabs reach the same stops.
      double w = widths_[i - br.begin];
      char32_t c = item.codePoint;
      if (hyphen && i + 1 == br.contentEnd) {
        c = U'-';
        const TextStyle& s = style(i);
        w = metrics_.advance(s.font, c) * size(s) / 1000 * s.horizScaling / 100;
      }
      if (!shown) continue;
      if (line.runs.empty() || line.runs.back().style != item.style || c == U'\t' ||
          (!line.runs.back().text.empty() && line.runs.back().text.back() == U'\t')) {
        // Tabs end a run so that the text after them starts at the tab stop.
        line.runs.push_back({item.style, {}, x, 0, 0});
      }
      // Only the plain space is stretched in justified lines; tabs and other blanks keep their
      // width.
      if (c == U' ') ++blanks;
      line.runs.back().text += c;
      line.runs.back().width += w;
      x += w;
    }
    line.width = x;

    const TextStyle& first = style(styleItem);
    double left = first.leftIndent.of(width_) + (parStart ? first.parIndent.of(width_) : 0);
    double available = width_ - indents(styleItem, parStart);
    // A wrapped line follows its first item. A line ended otherwise follows its last item, where
    // justify turns to left unless a last-line alignment is set.
    FlowAlignment alignment =
        br.ending == Ending::Wrap
            ? first.alignment
            : flow_.styles[static_cast<size_t>(line.lastStyle)].endAlignment();
    double free = available - x;
    double shift = 0;
    if (alignment == FlowAlignment::Center) shift = free / 2;
    if (alignment == FlowAlignment::Right) shift = free;
    if (alignment == FlowAlignment::Justify && blanks > 0 && free > kEpsilon) {
      double extra = free / blanks;
      // maxSpacing limits a stretched blank: at 500 percent and a blank of 3 points, extra is at
      // most 12. With 60 points free and 4 blanks, 15 is cut to 12 and the line ends 12 points
      // short.
      double limit = (first.maxSpacing / 100 - 1) * blankWidth(first);
      if (extra > limit) extra = std::max(0.0, limit);
      // Each run moves by the stretch of the blanks in the runs before it; blankExtra records how
      // much each of its own blanks grows.
      double moved = 0;
      for (PlacedRun& run : line.runs) {
        run.x += moved;
        int count = static_cast<int>(std::count(run.text.begin(), run.text.end(), U' '));
        run.blankExtra = extra;
        run.width += count * extra;
        moved += count * extra;
      }
      line.width += moved;
    }
    line.x = left + shift;
    for (PlacedRun& run : line.runs) run.x += line.x;
    return line;
  }

  // The number is taken without a check because fitOptionsFrom accepts just these words or a
  // number. Options filled in by other code must keep to that.
  double firstLineDist(const PlacedLine& line) const {
    const std::string& how = options_.firstLineDist;
    if (how == "leading") return line.leading;
    if (how == "ascender") return line.ascent;
    if (how == "capheight") return capHeight_;
    if (how == "xheight") return xHeight_;
    return *OptionList::parseNumber(how);
  }
  double lastLineDist(const PlacedLine& line) const {
    if (options_.lastLineDist == "descender") return line.descent;
    return *OptionList::parseNumber(options_.lastLineDist);
  }

  const Textflow& flow_;
  const FlowMetrics& metrics_;
  double width_, height_;
  const FitOptions& options_;
  double scale_;
  mutable double capHeight_ = 0, xHeight_ = 0;  // of the line placed last
  mutable std::vector<double> widths_;          // the advances nextLine measured for its line
  struct AdvanceTable {
    int font;
    std::array<double, 256> values;  // NaN: not asked yet
  };
  mutable std::deque<AdvanceTable> advanceTables_;  // stays in place as it grows
  mutable int advanceFont_ = -1;
  mutable std::array<double, 256>* advances_ = nullptr;  // the table of advanceFont_
};

// A page break is the text's own ending and counts as fitting. Running out of height or of
// maxlines does not, so Auto shrinks the text for either.
bool fits(const FlowLayout& layout) {
  return layout.reason == "_stop" || layout.reason == "_nextpage";
}

// Moves the baselines by the height left over. Justify spreads it between the lines: with 3 lines
// and 30 points free the step is 15, and they move by 0, 15 and 30. A full or clipped box has
// nothing free and stays as it is.
void alignVertically(FlowLayout& layout, double height, FitOptions::VerticalAlign how) {
  if (layout.lines.empty()) return;
  double free = height - layout.textHeight;
  if (free <= kEpsilon) return;
  double step = 0, shift = 0;
  if (how == FitOptions::VerticalAlign::Center) shift = free / 2;
  if (how == FitOptions::VerticalAlign::Bottom) shift = free;
  if (how == FitOptions::VerticalAlign::Justify && layout.lines.size() > 1) {
    step = free / static_cast<double>(layout.lines.size() - 1);
  }
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    layout.lines[i].baseline += shift + step * static_cast<double>(i);
  }
}

}  // namespace

FlowLayout layoutTextflow(const Textflow& flow, size_t start, bool paragraphStart, double width,
                          double height, const FitOptions& options, const FlowMetrics& metrics) {
  auto attempt = [&](double scale) {
    return Layouter(flow, metrics, width, height, options, scale).run(start, paragraphStart);
  };
  FlowLayout layout = attempt(1);
  if (options.method == FitOptions::Method::Auto && !fits(layout) && width > kEpsilon &&
      height > kEpsilon) {
    // A minimum in points becomes a scale through the largest font size still to be placed: 5
    // points against 20 give 0.25. The clamp keeps the scale above zero and stops a minimum larger
    // than the text from enlarging it.
    double largest = 0;
    for (size_t i = start; i < flow.items.size(); ++i) {
      largest = std::max(largest, flow.styles[static_cast<size_t>(flow.items[i].style)].fontSize);
    }
    double low = options.minFontSize.percent ? options.minFontSize.value / 100
                                             : options.minFontSize.value / largest;
    low = std::clamp(low, 1e-4, 1.0);
    // If even the smallest scale does not fit, its layout is returned with the lines it could
    // place.
    FlowLayout best = attempt(low);
    if (fits(best)) {
      // The largest scale that still fits, to a hundredth of a percent.
      double high = 1;
      // Throughout, low fits, high does not, and best is the layout at low. The gap starts below 1
      // and halves each time, so at most 14 trials bring it under 1e-4.
      while (high - low > 1e-4) {
        double middle = (low + high) / 2;
        FlowLayout trial = attempt(middle);
        if (fits(trial)) {
          low = middle;
          best = std::move(trial);
        } else {
          high = middle;
        }
      }
    }
    layout = std::move(best);
  }
  alignVertically(layout, height, options.verticalAlign);
  return layout;
}

FitOptions fitOptionsFrom(const OptionList& options) {
  FitOptions fit;
  std::string method = options.keywordOr("fitmethod", {"nofit", "clip", "auto"}, "nofit");
  fit.method = method == "auto"   ? FitOptions::Method::Auto
               : method == "clip" ? FitOptions::Method::Clip
                                  : FitOptions::Method::Nofit;
  std::string vertical =
      options.keywordOr("verticalalign", {"top", "center", "bottom", "justify"}, "top");
  fit.verticalAlign = vertical == "center"    ? FitOptions::VerticalAlign::Center
                      : vertical == "bottom"  ? FitOptions::VerticalAlign::Bottom
                      : vertical == "justify" ? FitOptions::VerticalAlign::Justify
                                              : FitOptions::VerticalAlign::Top;
  if (options.has("minfontsize")) {
    std::string value = options.getString("minfontsize");
    // The percent sign is cut off before parsing, so "50%" is kept as 50 with percent set.
    fit.minFontSize.percent = !value.empty() && value.back() == '%';
    if (fit.minFontSize.percent) value.pop_back();
    std::optional<double> number = OptionList::parseNumber(value);
    if (!number || *number <= 0) throw EngineError("Option 'minfontsize' needs a positive number");
    fit.minFontSize.value = *number;
  }
  auto distance = [&](const char* key, std::initializer_list<std::string_view> words,
                      std::string fallback) {
    if (!options.has(key)) return fallback;
    std::string value = options.getString(key);
    for (std::string_view word : words) {
      if (value == word) return value;
    }
    if (!OptionList::parseNumber(value)) {
      throw EngineError("Option '" + std::string(key) + "' has the bad value '" + value + "'");
    }
    return value;
  };
  fit.firstLineDist =
      distance("firstlinedist", {"leading", "ascender", "capheight", "xheight"}, "leading");
  fit.lastLineDist = distance("lastlinedist", {"descender"}, "0");
  // 0 means no limit.
  fit.maxLines = options.intOr("maxlines", 0);
  if (fit.maxLines < 0) throw EngineError("Option 'maxlines' must not be negative");
  return fit;
}

}  // namespace pdf_engine
