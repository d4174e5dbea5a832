#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "option_list.hpp"
#include "pdf_engine.hpp"

namespace pdf_engine {

// Font metrics and font loading as the text flow needs them. The engine answers from its loaded
// fonts; tests answer from made-up widths. Metrics are in thousandths of the em.
class FlowMetrics {
 public:
  virtual ~FlowMetrics() = default;
  virtual double advance(int font, char32_t codePoint) const = 0;
  virtual double ascender(int font) const = 0;
  virtual double descender(int font) const = 0;  // negative
  virtual double capHeight(int font) const = 0;
  virtual double xHeight(int font) const = 0;
  // The handle of a font by name and encoding, loading it on first use; throws when it fails.
  virtual int font(const std::string& name, const std::string& encoding) = 0;
  // The handle of a spot colour made in the current document; throws when there is none.
  virtual int spotColor(const std::string& name) const = 0;
  virtual bool hasSpotColor(int handle) const = 0;
};

enum class FlowAlignment { Left, Center, Right, Justify };

// A length given as points or as a percentage of some reference (the font size for leading).
struct FlowLength {
  double value = 0;
  bool percent = false;
  double of(double reference) const { return percent ? value * reference / 100 : value; }
  bool operator==(const FlowLength&) const = default;
};

// What a matchbox draws and how high it reaches around the text it covers.
struct MatchboxSpec {
  std::string name;
  bool fill = false;
  Color fillColor;
  bool stroke = false;
  Color strokeColor;
  double borderWidth = 0;
  // Keywords ascender, capheight, xheight, fontsize, descender, none, or a number in points.
  std::string boxTop = "ascender";
  std::string boxBottom = "descender";
};

// The formatting in force for a character: what inline option lists and macros set.
struct TextStyle {
  int font = -1;
  double fontSize = 0;
  std::string fontName;
  std::string encoding = "unicode";
  FlowLength leading{100, true};
  FlowAlignment alignment = FlowAlignment::Left;
  bool lastAlignmentSet = false;
  FlowAlignment lastAlignment = FlowAlignment::Left;
  FlowLength leftIndent, rightIndent, parIndent;  // points or percentages of the box width
  Color fillColor;
  Color strokeColor;
  bool underline = false;
  double underlineWidth = -1;      // points; -1: from the font size
  double underlinePosition = 1e9;  // points below the baseline as negative; 1e9: from the font
  int textRendering = 0;
  double wordSpacing = 0, charSpacing = 0, horizScaling = 100, textRise = 0;
  double maxSpacing = 500;    // percent of a normal blank, for justified lines
  FlowLength tabSize;         // points or % of the size; 0: a tab is a blank
  std::vector<double> ruler;  // tab stops from the line start
  int matchbox = -1;          // index into Textflow::matchboxes
  // What fills the gap of a tab: copies of `leader` (none when empty), laid side by side from the
  // gap's start ("none"), spread over the whole gap ("justify"), or on a grid of their own width
  // from the box's left edge ("grid"), so that the leaders of several lines line up.
  std::u32string leader;
  std::string leaderAlignment = "none";
  bool rulerTabs = true;  // hortabmethod: ruler stops when a ruler is set, else hortabsize
  bool charref = false;
  bool escapeSequence = false;  // backslash sequences in the text stand for characters
  bool fixedLeading = false;    // a line takes the leading of its first character, not the largest
  bool avoidBreak = false;      // no line break inside this text

  bool operator==(const TextStyle&) const = default;

  // The line alignment of a paragraph's last line (or one ended by a forced break).
  FlowAlignment endAlignment() const {
    if (lastAlignmentSet) return lastAlignment;
    return alignment == FlowAlignment::Justify ? FlowAlignment::Left : alignment;
  }
};

// One unit of a parsed text flow: a character, or a command that the text or an option list gave.
struct FlowItem {
  enum class Kind { Char, NextLine, NextParagraph, NextPage };
  Kind kind = Kind::Char;
  char32_t codePoint = 0;
  int style = 0;  // index into Textflow::styles
};

// A parsed text flow: its characters and commands, the styles they use, and how far the fits
// have got through it.
struct Textflow {
  std::vector<TextStyle> styles;
  std::vector<FlowItem> items;
  std::vector<MatchboxSpec> matchboxes;
  size_t position = 0;       // first item not yet placed
  size_t previousStart = 0;  // where the last fit started, for rewind=-1
  bool paragraphStart = true;
  bool previousParagraphStart = true;
};

// One stretch of a flow handed over already parsed: the option list in front of its text, as
// items or as the text of a list a caller was given, then the text, which holds no option lists.
struct FlowRun {
  bool hasItems = false;
  std::vector<OptionList::Item> options;
  bool hasOptlist = false;
  std::string optlist;
  std::string text;
};

// Parses a text with inline option lists (opened by `begoptlistchar`, default "<", closed by
// ">"), macro definitions (`macro={name {options} ...}`) and references (`&name`), character
// references (with charref=true) and the create options, which set the starting style.
// Throws EngineError on an unknown option, a bad value, an unknown macro or a missing font.
Textflow parseTextflow(std::string_view text, std::string_view optlist, FlowMetrics& metrics);

// The flow of `runs` as parseTextflow reads the same text written with inline option lists: the
// create options first, then the macros (a macro list's body, "name {options} ..."), then each
// run's options and text. Throws as parseTextflow does.
Textflow parseTextflowRuns(const std::vector<FlowRun>& runs, std::string_view macros,
                           std::string_view optlist, FlowMetrics& metrics);

}  // namespace pdf_engine
