/*
 * Checks how FlowText turns texts, a flow type, options and a style sheet into the text and
 * options of a textflow. Most tests go through the fixture's make, which runs prepare and then
 * complete, as complete works on what prepare returned. Others call prepareRuns, the form split
 * into macros and runs, or cdataTexts, which collects strings from tokens.
 */
#include "pkg_pdflib/generator/text/flow_text.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "pkg_pdflib_tokens/cdata.hpp"

namespace pdflib::generator {
namespace {

struct FlowTextTest : ::testing::Test {
  // The style sheet is set in dict before the handler is built on it, and is passed to complete as
  // well. The colour callback returns its input, so colours don't alter the expected texts.
  FlowText make(std::vector<std::string> texts, const std::string& flowtype, bool plainText,
                const Value& textoptions = {}, const std::string& stylesheet = {}) {
    dict.stylesheet = stylesheet;
    XhtmlHandler handler(dict, [](const std::string& c) { return c; });
    FlowText flow = FlowText::prepare(texts, flowtype, plainText, handler);
    // Null options stand for an empty text, while any other value must convert with asText.
    flow.complete(textoptions, textoptions.isNull() ? "" : textoptions.asText(), stylesheet);
    return flow;
  }
  DictData dict;
};

TEST_F(FlowTextTest, CreateOptionsDeclareTheStartCharacter) {
  struct Case {
    std::vector<std::string> texts;
    std::string flowtype;
    Value textoptions;
    std::string text;
    std::string options;
  };
  // The codes are characters: 0x3c is the less-than sign, 0x3b the semicolon and 0xa7 the section
  // sign. The decoded markup "a < b" holds a literal less-than sign, so the semicolon is declared
  // instead. In plain text the sign may start an option list, so it stays declared. Options that
  // already name a start character are passed through unchanged.
  const std::vector<Case> cases = {
      {{"Hello"}, "xhtml", {}, "Hello", "begoptlistchar=0x3c "},
      {{"a &lt; b"}, "xhtml", "fontsize=8", "a < b", "begoptlistchar=0x3b fontsize=8"},
      {{"<fontname=X>a"}, "plain", {}, "<fontname=X>a", "begoptlistchar=0x3c "},
      {{"\xC2\xA7x"}, "plain", {}, "\xC2\xA7x", "begoptlistchar=0xa7 "},
      {{"x"}, "xhtml", "begoptlistchar=0x3b", "x", "begoptlistchar=0x3b"},
      // Several texts join with a line feed; only the last of two trailing line feeds goes.
      {{"<a>", "b\n\n"}, "plain", {}, "<a>\nb\n", "begoptlistchar=0x3c "},
  };
  for (const Case& c : cases) {
    const FlowText flow = make(c.texts, c.flowtype, true, c.textoptions);
    EXPECT_EQ(flow.text, c.text) << c.texts[0];
    EXPECT_EQ(flow.createOptions, c.options) << c.texts[0];
  }
}

TEST_F(FlowTextTest, TheTextFlowTypeJoinsRunningText) {
  // No line feed is added between the pieces here; the one after "a" is its own. The bytes C2 AD
  // are a soft hyphen, which is kept. The literal is split because the hex escape would otherwise
  // take in the following "c".
  EXPECT_EQ(make({"<x>a\n", "b\xC2\xAD", "c"}, "text", true).text,
            "<x>a\nb\xC2\xAD"
            "c");
  // Where the plain-text form is not wanted, "text" is any other non-markup flow type.
  EXPECT_EQ(make({"<x>a\n", "b"}, "text", false).text, "<x>a\n\nb");
}

TEST_F(FlowTextTest, StylesheetBecomesAMacroDefinitionInFront) {
  const std::string sheet = "p {fontsize=10 leading=12}";
  // The sheet is wrapped in a macro list, and the paragraph becomes a macro call followed by its
  // font size.
  EXPECT_EQ(make({"<p>x</p>"}, "xhtml", false, {}, sheet).text,
            "<macro {\np {fontsize=10 leading=12}\n}><&p><fontsize=10>x");
  // The definition opens with the declared start character, here a semicolon, but still closes
  // with a greater-than sign.
  EXPECT_EQ(make({"a &lt; b"}, "xhtml", false, "begoptlistchar=0x3b", sheet).text,
            ";macro {\np {fontsize=10 leading=12}\n}>a < b");
  // A text that begins with its own macro definition gets no second one, and a sheet already
  // written as a macro list is put in front unwrapped.
  EXPECT_EQ(make({"<macro {q {}}>x"}, "plain", false, {}, sheet).text, "<macro {q {}}>x");
  EXPECT_EQ(make({"x"}, "xhtml", false, {}, "<macro {p {fontsize=9}}>").text,
            "<macro {p {fontsize=9}}>x");
}

// Runs are made only where they say what the written text says.
TEST_F(FlowTextTest, RunsOnlyWhereTheyReadAsTheText) {
  const std::string sheet = "p {fontsize=10 leading=12}";
  struct Case {
    const char* name;
    std::string flowtype;
    std::string markup;
    Value textoptions;
    std::string stylesheet;
    bool made;
    std::string macros;
    std::string lastText;
  };
  // The upper-case XHTML shows that the flow type is matched without regard to case. Its trailing
  // line feed is missing from the last run. Where the markup defines macros itself, runs are still
  // made, but the sheet is left out of macros.
  const std::vector<Case> cases = {
      {"markup with a style sheet", "XHTML", "<p>x</p>\n", {}, sheet, true, sheet, "x"},
      {"without a style sheet", "xhtml", "a &lt; b", {}, "", true, "", "a < b"},
      {"another flow type", "text", "x", {}, sheet, false, "", ""},
      {"options that set the list characters", "xhtml", "x", "endoptlistchar=]", sheet, false, "",
       ""},
      {"a style sheet written as a macro list", "xhtml", "x", {}, "<macro {p {}}>", false, "", ""},
      {"markup that defines macros itself",
       "xhtml",
       "<?pdflib macro {q {}}?>x",
       {},
       sheet,
       true,
       "",
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dict.stylesheet = c.stylesheet;
    XhtmlHandler handler(dict, [](const std::string& color) { return color; });
    const auto runs =
        FlowText::prepareRuns({c.markup}, c.flowtype, c.textoptions, c.stylesheet, handler);
    ASSERT_EQ(runs.has_value(), c.made);
    // Cases that expect no runs end here, since there is nothing to dereference.
    if (!runs) continue;
    EXPECT_EQ(runs->macros, c.macros);
    ASSERT_FALSE(runs->runs.empty());
    EXPECT_EQ(runs->runs.back().text, c.lastText);
  }
}

TEST_F(FlowTextTest, FaultsOfTheScriptFail) {
  // An empty text is refused, and so is an option value that is a number instead of text.
  EXPECT_THROW(make({""}, "plain", true), std::out_of_range);
  EXPECT_THROW(make({"x"}, "xhtml", true, 3.0), std::exception);
}

TEST(FlowTextCdataTest, TakesOnlyTheTextPieces) {
  const TokenList children = {std::make_shared<tokens::Cdata>("a"),
                              std::make_shared<tokens::Cdata>("b")};
  EXPECT_EQ(FlowText::cdataTexts(children, "Textflow 't'"), (std::vector<std::string>{"a", "b"}));
}

TEST(FlowTextCdataTest, ATextWithANulByteIsRefusedNamingTheToken) {
  // The explicit length 6 keeps the NUL and the "s" after it, which a plain literal would lose.
  // "Prei" fills bytes 1 to 4, so the NUL is reported at byte 5, counted from 1 within its own
  // token.
  const TokenList children = {std::make_shared<tokens::Cdata>("a"),
                              std::make_shared<tokens::Cdata>(std::string("Prei\0s", 6))};
  try {
    FlowText::cdataTexts(children, "Textflow 'price'");
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()),
              "Textflow 'price': the text holds a NUL byte (at byte 5); remove it from the text");
  }
}

}  // namespace
}  // namespace pdflib::generator
