/*
 * Tests the conversion of XHTML markup into PDFlib textflow text and into runs. Golden cases from
 * a data file are read twice: once to compare the converted text, and once to show that the runs,
 * written out again, give that same text. The remaining tests cover the choice of the option-list
 * character, other flow types, markup that is refused, and entities. Both golden tests need
 * KV_SOURCE_DIR to point at the source tree.
 */
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace pdflib::generator {
namespace {

// Decodes the escapes of the case file: \n, \t and \x with two hex digits, while a backslash
// before another character yields that character. A lone backslash at the end is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x') {
      // For "\x3c" the two digits after the x give '<'. The index then moves by 2 onto the last
      // digit, and the loop's own step goes past it.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The colour callback only puts braces around its input, so expected texts can be written without
// a controller or a colour table.
XhtmlHandler makeHandler(const DictData& dict) {
  return XhtmlHandler(dict, [](const std::string& color) { return "{" + color + "}"; });
}

TEST(XhtmlHandlerTest, GoldenCases) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/pkg_pdflib/tests/data/xhtml_handler.cases");
  ASSERT_TRUE(in.good());

  // Directive lines change this dictionary for the cases below them, so the order of lines in the
  // data file matters.
  DictData dict;
  std::string line;
  int cases = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with("@stylesheet")) {
      // "@stylesheet" has 11 characters, and 12 skips the blank after it as well. The directive
      // alone resets the stylesheet to empty.
      dict.stylesheet = line.size() > 12 ? line.substr(12) : "";
      continue;
    }
    if (line.starts_with("@font ")) {
      std::istringstream words(line.substr(6));
      std::string name;
      std::string encoding;
      words >> name >> encoding;
      // Each font gets the same handle, 1.
      dict.fontHandles.set(name, 1);
      dict.fontEncodings.set(name, encoding);
      continue;
    }
    std::size_t bar = line.find(" | ");
    // A separator with a backslash before it belongs to the markup, so the search goes on;
    // unescape later drops that backslash.
    while (bar != std::string::npos && bar > 0 && line[bar - 1] == '\\') {
      bar = line.find(" | ", bar + 1);
    }
    ASSERT_NE(bar, std::string::npos) << "line " << number;
    // A new handler for each case, because a conversion can change begoptlistchar and would carry
    // it into the next one.
    XhtmlHandler handler = makeHandler(dict);
    EXPECT_EQ(handler.getPdflibText(unescape(line.substr(0, bar)), "xhtml"),
              unescape(line.substr(bar + 3)))
        << "line " << number << ": " << line;
    ++cases;
  }
  // Without this, a file holding no cases would pass.
  EXPECT_GT(cases, 0);
}

// Runs written out with the option-list character of the text conversion.
std::string writtenOut(const std::vector<TextflowRun>& runs, char open) {
  std::string out;
  for (const TextflowRun& run : runs) {
    // Structured options are joined with blanks between the start character and '>'. The runs {&p}
    // and {fontsize=10} with text "x" give "<&p><fontsize=10>x" when open is '<'. An option
    // without a value is written as its key alone.
    if (run.hasOptions) {
      out += open;
      for (std::size_t i = 0; i < run.options.size(); ++i) {
        out += (i > 0 ? " " : "") + run.options[i].key;
        if (run.options[i].value) out += "=" + *run.options[i].value;
      }
      // The end is '>' whichever start character was chosen.
      out += '>';
    } else if (run.optlist) {
      out += open + *run.optlist + '>';
    }
    out += run.text;
  }
  return out;
}

// Every golden case as runs: written out again they are the converted text, and no run's text
// holds an option list; items only where their values are plain words.
TEST(XhtmlHandlerTest, RunsWrittenOutAreTheConvertedText) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/pkg_pdflib/tests/data/xhtml_handler.cases");
  ASSERT_TRUE(in.good());
  DictData dict;
  int cases = 0, items = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with("@stylesheet")) {
      dict.stylesheet = line.size() > 12 ? line.substr(12) : "";
      continue;
    }
    if (line.starts_with("@font ")) {
      std::istringstream words(line.substr(6));
      std::string name, encoding;
      words >> name >> encoding;
      dict.fontHandles.set(name, 1);
      dict.fontEncodings.set(name, encoding);
      continue;
    }
    std::size_t bar = line.find(" | ");
    while (bar != std::string::npos && bar > 0 && line[bar - 1] == '\\') {
      bar = line.find(" | ", bar + 1);
    }
    const std::string markup = unescape(line.substr(0, bar));
    SCOPED_TRACE(line);
    // Text and runs come from separate handlers, so neither call sees state left by the other. The
    // text handler's begoptlistchar is the one used for writing out.
    XhtmlHandler textHandler = makeHandler(dict);
    const std::string text = textHandler.getPdflibText(markup, "xhtml");
    XhtmlHandler runsHandler = makeHandler(dict);
    const std::optional<std::vector<TextflowRun>> runs = runsHandler.getRuns(markup);
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(writtenOut(*runs, textHandler.begoptlistchar), text);
    for (const TextflowRun& run : *runs) {
      EXPECT_EQ(run.text.find(textHandler.begoptlistchar), std::string::npos) << run.text;
      for (const TextflowRun::Option& option : run.options) {
        ++items;
        // A missing value is replaced by "x" and passes; a value that is present must be a single
        // word and, by the next check, not empty.
        EXPECT_EQ(option.value.value_or("x").find_first_of(" {}\\"), std::string::npos);
        EXPECT_FALSE(option.value && option.value->empty()) << option.key;
      }
    }
    ++cases;
  }
  // The minimum counts keep the loops above from passing with hardly anything checked.
  EXPECT_GT(cases, 10);
  EXPECT_GT(items, 10);
}

// Runs carry a "<" as text; a list of the markup that sets the list characters makes no runs.
TEST(XhtmlHandlerTest, RunsKeepTheirTextAsWritten) {
  DictData dict;
  dict.stylesheet = "p {fontsize=10 leading=12}";
  XhtmlHandler handler = makeHandler(dict);
  const auto runs = handler.getRuns("<p>a &lt; b</p>\n\n\n");
  ASSERT_TRUE(runs.has_value());
  // The first run carries only the macro call &p; the second holds the inline fontsize and the
  // text, with the line breaks after the paragraph reduced to one.
  ASSERT_EQ(runs->size(), 2u);
  EXPECT_EQ((*runs)[0].options.at(0).key, "&p");
  EXPECT_FALSE((*runs)[0].options.at(0).value.has_value());
  EXPECT_EQ((*runs)[1].options.at(0).key, "fontsize");
  EXPECT_EQ((*runs)[1].text, "a < b\n");
  // Unlike getPdflibText, getRuns leaves the start character alone although the text contains a
  // '<', since options and text are kept apart.
  EXPECT_EQ(handler.begoptlistchar, '<');
  EXPECT_FALSE(makeHandler(dict).getRuns("a<?pdflib begoptlistchar=;?>b").has_value());
  EXPECT_THROW(makeHandler(dict).getRuns("<p>open"), std::invalid_argument);
}

TEST(XhtmlHandlerTest, OtherFlowTypesPassTheTextThrough) {
  DictData dict;
  dict.stylesheet = "p {fontsize=10 leading=12}";
  // Even "html" is passed through unparsed, with the entity left as it is.
  for (const char* flowtype : {"text", "", "html"}) {
    XhtmlHandler handler = makeHandler(dict);
    EXPECT_EQ(handler.getPdflibText("<p>a &lt; b</p>", flowtype), "<p>a &lt; b</p>");
    EXPECT_EQ(handler.begoptlistchar, '<');
  }
  XhtmlHandler handler = makeHandler(dict);
  // The flow type is compared without regard to case. Only fontsize is repeated inline; leading
  // stays with the macro.
  EXPECT_EQ(handler.getPdflibText("<p>x</p>", "XHTML"), "<&p><fontsize=10>x\n");
}

// The search starts at '<' and steps down one character code at a time until the text does not
// contain the candidate.
TEST(XhtmlHandlerTest, StartCharacterIsLoweredPastEveryCharacterOfTheText) {
  DictData dict;
  XhtmlHandler handler = makeHandler(dict);
  EXPECT_EQ(handler.getPdflibText("a &lt; b", "xhtml"), "a < b");
  EXPECT_EQ(handler.begoptlistchar, ';');

  XhtmlHandler busy = makeHandler(dict);
  // '<', ';' and ':' all occur in the text, so '9', the next code below ':', opens the option
  // lists.
  EXPECT_EQ(busy.getPdflibText("&lt;;:<u>x</u>", "xhtml"), "<;:9underline=true>x9underline=false>");
  EXPECT_EQ(busy.begoptlistchar, '9');
}

TEST(XhtmlHandlerTest, UnhandledMarkupFails) {
  DictData dict;
  // The property without a value plays no part in the three cases below, which have no p element;
  // it is there for the last check.
  dict.stylesheet = "p {fontsize}";
  struct Case {
    const char* markup;
    const char* message;
  };
  for (const Case& c : {Case{"a<!-- note -->b", "Unhandled"}, Case{"<![CDATA[x]]>", "Unhandled"},
                        Case{"<?php echo 1?>", "Unhandled"}}) {
    XhtmlHandler handler = makeHandler(dict);
    try {
      handler.getPdflibText(c.markup, "xhtml");
      ADD_FAILURE() << c.markup;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message) << c.markup;
    }
  }
  XhtmlHandler handler = makeHandler(dict);
  // The unclosed element is reported as invalid_argument, ahead of the out_of_range that this
  // stylesheet causes for a complete paragraph.
  EXPECT_THROW(handler.getPdflibText("<p>open", "xhtml"), std::invalid_argument);
  // A known property without a value.
  EXPECT_THROW(handler.getPdflibText("<p>x</p>", "xhtml"), std::out_of_range);
}

TEST(XhtmlHandlerTest, ExternalEntitiesAreNeverResolved) {
  DictData dict;
  XhtmlHandler handler = makeHandler(dict);
  // The test asks only that the conversion fails, whatever the exception type.
  EXPECT_THROW(
      handler.getPdflibText("<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>&e;", "xhtml"),
      std::exception);
  // Numeric and predefined entities are decoded, while &nbsp; is kept as written.
  EXPECT_EQ(handler.getPdflibText("&#65;&amp;&nbsp;", "xhtml"), "A&&nbsp;");
}

TEST(XhtmlHandlerTest, StyleTextForm) {
  _StyleObject style;
  style.color = "#fff";
  style.bold = true;
  // Unset text fields print as nothing after the equals sign, and flags print as words.
  EXPECT_EQ(style.toString(),
            "color=#fff, textAlign=, fontSize=, fontFamily=, letterSpacing=, bold=true, "
            "italic=false, underline=false");
}

}  // namespace
}  // namespace pdflib::generator
