#include "textflow_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine_error.hpp"
#include "textflow.hpp"

namespace pdf_engine {
namespace {

// Made-up metrics: font "F" (handle 0) has glyphs of half an em, blanks of a quarter, the em
// space a full em; font "W" (handle 1) has every glyph one em wide.
class FakeMetrics : public FlowMetrics {
 public:
  double advance(int font, char32_t c) const override {
    if (font == 1) return 1000;
    if (c == U' ') return 250;
    if (c == 0x2003) return 1000;
    return 500;
  }
  double ascender(int) const override { return 800; }
  double descender(int) const override { return -200; }
  double capHeight(int) const override { return 700; }
  double xHeight(int) const override { return 500; }
  int font(const std::string& name, const std::string&) override {
    if (name == "F") return 0;
    if (name == "W") return 1;
    throw EngineError("Font '" + name + "' not found");
  }
  int spotColor(const std::string& name) const override {
    throw EngineError("Unknown spot colour '" + name + "'");
  }
  bool hasSpotColor(int) const override { return false; }
};

std::string number(double value) {
  std::ostringstream out;
  double rounded = std::round(value * 100) / 100;
  out << (rounded == 0 ? 0.0 : rounded);
  return out.str();
}

// "x+width@baseline:text" per line, then the reason and a scale other than 1.
std::string describe(const FlowLayout& layout) {
  std::string out;
  for (const PlacedLine& line : layout.lines) {
    if (!out.empty()) out += " / ";
    out += number(line.x) + "+" + number(line.width) + "@" + number(line.baseline) + ":";
    for (const PlacedRun& run : line.runs) {
      for (char32_t c : run.text) {
        out += c == 0xA0 ? '~' : c == 0x2003 ? '_' : c == U'\t' ? '|' : static_cast<char>(c);
      }
    }
  }
  out += (out.empty() ? "=> " : " => ") + layout.reason;
  if (layout.scale != 1) out += " scale=" + number(layout.scale);
  return out;
}

// "\n" stands for a line feed, "\u{hex}" for any character.
std::string unescapeCase(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\n") == 0) {
      out += '\n';
      ++i;
    } else if (text.compare(i, 3, "\\u{") == 0) {
      size_t close = text.find('}', i);
      auto cp = static_cast<char32_t>(std::stoul(text.substr(i + 3, close - i - 3), nullptr, 16));
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
      i = close;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t bar = line.find(" | "); bar != std::string::npos; bar = line.find(" | ", from)) {
    parts.push_back(line.substr(from, bar - from));
    from = bar + 3;
  }
  parts.push_back(line.substr(from));
  return parts;
}

// Reads "width height | create options | fit options | text | expected" lines; "#" lines give
// the reason of the cases below them.
TEST(TextflowCases, GoldenCases) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/platform/pdf_engine/tests/data/textflow.cases");
  ASSERT_TRUE(in);
  std::string line, reason;
  int cases = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.rfind("#", 0) == 0) {
      reason = line;
      continue;
    }
    std::vector<std::string> parts = fields(line);
    ASSERT_EQ(parts.size(), 5u) << "malformed case: " << line;
    ++cases;
    SCOPED_TRACE(reason + "\ncase: " + line);
    double width = 0, height = 0;
    std::istringstream(parts[0]) >> width >> height;
    FakeMetrics metrics;
    const std::string& expected = parts[4];
    try {
      Textflow flow = parseTextflow(unescapeCase(parts[3]), parts[1], metrics);
      FitOptions fit = fitOptionsFrom(OptionList::parse(parts[2]));
      FlowLayout layout = layoutTextflow(flow, 0, true, width, height, fit, metrics);
      EXPECT_EQ(describe(layout), expected);
    } catch (const EngineError& e) {
      ASSERT_EQ(expected.rfind("error: ", 0), 0u) << "unexpected error: " << e.what();
      EXPECT_NE(std::string(e.what()).find(expected.substr(7)), std::string::npos) << e.what();
    }
  }
  EXPECT_GT(cases, 0);
}

// The text of a case as runs: each inline list in front of the text up to the next, as its
// parsed items (`asItems`) or as the list's text. Nothing when the text is no sequence of
// closed lists and texts.
std::optional<std::vector<FlowRun>> runsOf(const std::string& text, bool asItems) {
  std::vector<FlowRun> runs(1);
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '<') {
      size_t next = text.find('<', at);
      runs.back().text += text.substr(at, next - at);
      at = next == std::string::npos ? text.size() : next;
      continue;
    }
    int depth = 0;
    size_t close = at + 1;
    for (; close < text.size() && (depth > 0 || text[close] != '>'); ++close) {
      if (text[close] == '\\' && depth > 0) ++close;
      if (text[close] == '{') ++depth;
      if (text[close] == '}') depth = std::max(depth - 1, 0);
    }
    if (close >= text.size()) return std::nullopt;
    const std::string list = text.substr(at + 1, close - at - 1);
    FlowRun run;
    if (asItems && list.find("macro") == std::string::npos) {
      try {
        run.options = OptionList::parse(list).items();
        run.hasItems = true;
      } catch (const EngineError&) {
        return std::nullopt;
      }
    } else {
      run.optlist = list;
      run.hasOptlist = true;
    }
    runs.push_back(run);
    at = close + 1;
  }
  return runs;
}

// Every golden case whose text splits into lists and texts reads the same from runs, with the
// lists given as items or as texts, and fails with the same error.
TEST(TextflowCases, RunsReadAsTheSameTextWithInlineLists) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/platform/pdf_engine/tests/data/textflow.cases");
  ASSERT_TRUE(in);
  int compared = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.rfind("#", 0) == 0) continue;
    std::vector<std::string> parts = fields(line);
    ASSERT_EQ(parts.size(), 5u) << "malformed case: " << line;
    if (line.find("optlistchar") != std::string::npos) continue;
    double width = 0, height = 0;
    std::istringstream(parts[0]) >> width >> height;
    const std::string text = unescapeCase(parts[3]);
    const auto outcome = [&](const auto& parse) {
      FakeMetrics metrics;
      try {
        Textflow flow = parse(metrics);
        const FitOptions fit = fitOptionsFrom(OptionList::parse(parts[2]));
        return describe(layoutTextflow(flow, 0, true, width, height, fit, metrics));
      } catch (const EngineError& e) {
        return std::string("error: ") + e.what();
      }
    };
    const std::string expected =
        outcome([&](FlowMetrics& m) { return parseTextflow(text, parts[1], m); });
    for (bool asItems : {false, true}) {
      SCOPED_TRACE("case: " + line + (asItems ? " (items)" : " (list texts)"));
      std::optional<std::vector<FlowRun>> runs = runsOf(text, asItems);
      if (!runs) continue;
      ++compared;
      EXPECT_EQ(outcome([&](FlowMetrics& m) { return parseTextflowRuns(*runs, "", parts[1], m); }),
                expected);
    }
  }
  EXPECT_GT(compared, 50);
}

// The macros handed beside the runs are those a text defines at its head.
TEST(TextflowRuns, MacrosBesideTheRunsActAsDefinedAtTheHead) {
  FakeMetrics metrics;
  const auto run = [](std::vector<OptionList::Item> options, std::string text) {
    FlowRun made;
    made.hasItems = !options.empty();
    made.options = std::move(options);
    made.text = std::move(text);
    return made;
  };
  FlowRun macro = run({{"&big", "true", true}}, "a");
  FlowRun plain = run({}, "<b>&amp;");
  FlowRun charref = run({{"charref", "true", false}}, "&amp;");
  Textflow flow = parseTextflowRuns({macro, plain, charref}, "big {fontsize=20} small {fontsize=5}",
                                    "fontname=F fontsize=10", metrics);
  FlowLayout layout = layoutTextflow(flow, 0, true, 200, 100, FitOptions(), metrics);
  // The text of a run shows its "<" as a character; "&amp;" is a reference only with charref.
  EXPECT_EQ(describe(layout), "0+100@20:a<b>&amp;& => _stop");
  EXPECT_THROW(parseTextflowRuns({macro}, "", "fontname=F fontsize=10", metrics), EngineError);
}

// A fit continues where the last one stopped, keeping whether a paragraph starts there.
TEST(TextflowLayout, ContinuesInTheNextBox) {
  FakeMetrics metrics;
  Textflow flow = parseTextflow("aaa bbb\n<parindent=5>ccc", "fontname=F fontsize=10", metrics);
  FitOptions fit;
  FlowLayout first = layoutTextflow(flow, 0, true, 20, 10, fit, metrics);
  EXPECT_EQ(describe(first), "0+15@10:aaa => _boxfull");
  FlowLayout second =
      layoutTextflow(flow, first.end, first.endParagraphStart, 20, 20, fit, metrics);
  EXPECT_EQ(describe(second), "0+15@10:bbb / 5+15@20:ccc => _stop");
}

// A line that a clipping box cuts is shown there and placed again in full by the next fit.
TEST(TextflowLayout, AClippedLineIsPlacedAgainInTheNextBox) {
  FakeMetrics metrics;
  Textflow flow = parseTextflow("aaa\nbbb", "fontname=F fontsize=10", metrics);
  FitOptions fit;
  fit.method = FitOptions::Method::Clip;
  FlowLayout first = layoutTextflow(flow, 0, true, 20, 15, fit, metrics);
  EXPECT_EQ(describe(first), "0+15@10:aaa / 0+15@20:bbb => _boxfull");
  FlowLayout second =
      layoutTextflow(flow, first.end, first.endParagraphStart, 20, 15, fit, metrics);
  EXPECT_EQ(describe(second), "0+15@10:bbb => _stop");
}

// Tab stops of a ruler place the text after each tab.
TEST(TextflowLayout, TabsMoveToTheRulerStops) {
  FakeMetrics metrics;
  Textflow flow = parseTextflow("a\tb\tc", "fontname=F fontsize=10 ruler={20 40}", metrics);
  FlowLayout layout = layoutTextflow(flow, 0, true, 100, 20, FitOptions(), metrics);
  ASSERT_EQ(layout.lines.size(), 1u);
  std::vector<std::pair<double, std::u32string>> runs;
  for (const PlacedRun& run : layout.lines[0].runs) {
    if (run.text != U"\t") runs.emplace_back(run.x, run.text);
  }
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_DOUBLE_EQ(runs[1].first, 20);
  EXPECT_DOUBLE_EQ(runs[2].first, 40);
}

// Inline options reach the styles of the characters after them, macros included.
TEST(TextflowParser, StylesFollowInlineOptionsAndMacros) {
  FakeMetrics metrics;
  Textflow flow = parseTextflow(
      "<macro {\nhead {fontname=W fontsize=14 fillcolor={rgb 1 0 0}}\n}>a<&head underline>b"
      "<matchbox={name=m fillcolor={gray 0.5}}>c<matchbox=end>d",
      "fontname=F fontsize=10", metrics);
  ASSERT_EQ(flow.items.size(), 4u);
  auto style = [&](size_t i) { return flow.styles[static_cast<size_t>(flow.items[i].style)]; };
  EXPECT_EQ(style(0).font, 0);
  EXPECT_EQ(style(1).font, 1);
  EXPECT_EQ(style(1).fontSize, 14);
  EXPECT_EQ(style(1).fillColor.space, Color::Space::Rgb);
  EXPECT_TRUE(style(1).underline);
  ASSERT_EQ(style(2).matchbox, 0);
  EXPECT_EQ(flow.matchboxes[0].name, "m");
  EXPECT_TRUE(flow.matchboxes[0].fill);
  EXPECT_EQ(style(3).matchbox, -1);
}

// A macro met again gives the style it makes from the one in force then, as on its first use.
TEST(TextflowParser, AMacroUsedAgainStartsFromTheStyleInForce) {
  FakeMetrics metrics;
  Textflow flow = parseTextflow(
      "<macro {\np {fontsize=12 leading=150%}\nw {fontname=W}\n}>"
      "<&p>a<&p>b<fontname=W>c<&p>d<underline>e<&p>f<fontsize=5 underline=false>g<&p>h"
      "<&w fontname=F>i<&p>j<&w>k<&p>l",
      "fontname=F fontsize=10", metrics);
  ASSERT_EQ(flow.items.size(), 12u);
  struct Expected {
    int font;
    double size;
    bool underline;
  };
  const Expected expected[] = {{0, 12, false}, {0, 12, false}, {1, 12, false}, {1, 12, false},
                               {1, 12, true},  {1, 12, true},  {1, 5, false},  {1, 12, false},
                               {0, 12, false}, {0, 12, false}, {1, 12, false}, {1, 12, false}};
  for (size_t i = 0; i < flow.items.size(); ++i) {
    const TextStyle& style = flow.styles[static_cast<size_t>(flow.items[i].style)];
    SCOPED_TRACE(static_cast<char>(flow.items[i].codePoint));
    EXPECT_EQ(style.font, expected[i].font);
    EXPECT_EQ(style.fontSize, expected[i].size);
    EXPECT_EQ(style.underline, expected[i].underline);
    EXPECT_EQ(style.leading.value, 150);
  }
}

}  // namespace
}  // namespace pdf_engine
