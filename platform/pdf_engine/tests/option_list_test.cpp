/*
 * Holds option list parsing, the typed getters and the PDF number writer to fixed answers. Parsing
 * is checked against a data file: each case is unescaped, parsed, flattened to one string by
 * describe and compared with the expected text, or its error message is searched for the expected
 * words. The getters and the number writer are checked against tables in the code.
 */
#include "option_list.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine_error.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

// Shows the raw value in brackets and a bare key alone, so a flag and a key with an empty value
// look different: "a" against "a=[]".
std::string describe(const OptionList& list) {
  std::string out;
  for (const auto& item : list.items()) {
    if (!out.empty()) out += ' ';
    out += item.bare ? item.key : item.key + "=[" + item.raw + "]";
  }
  return out;
}

std::string lineBreaks(std::string text) {
  // The search can resume at the same index because the line feed put there can't be part of
  // another marker.
  for (size_t at = text.find("<LF>"); at != std::string::npos; at = text.find("<LF>", at)) {
    text.replace(at, 4, "\n");
  }
  return text;
}

// Reads `input | expected` lines; "#" lines give the reason of the case below them.
TEST(OptionListCases, GoldenCases) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/platform/pdf_engine/tests/data/option_list.cases");
  ASSERT_TRUE(in);
  std::string line, reason;
  int cases = 0;
  while (std::getline(in, line)) {
    // A reason stays in force until the next "#" line, so cases that follow one another may share
    // it.
    if (line.rfind("#", 0) == 0) {
      reason = line;
      continue;
    }
    // The last separator counts, so an input may itself contain " |". A blank line has none and
    // stops the test.
    size_t bar = line.rfind(" |");
    ASSERT_NE(bar, std::string::npos) << "malformed case: " << line;
    std::string input = lineBreaks(line.substr(0, bar));
    // A line that ends in " |" expects an empty result; there bar + 3 is one past the line's size,
    // and substr would throw.
    std::string expected = lineBreaks(bar + 3 <= line.size() ? line.substr(bar + 3) : "");
    ++cases;
    SCOPED_TRACE(reason + "\ninput: " + input);
    if (expected.rfind("error: ", 0) == 0) {
      try {
        OptionList::parse(input);
        ADD_FAILURE() << "no error";
      } catch (const EngineError& e) {
        // Drops the 7 characters of "error: "; the rest needs to be only a part of the message.
        EXPECT_NE(std::string(e.what()).find(expected.substr(7)), std::string::npos) << e.what();
      }
    } else {
      EXPECT_EQ(describe(OptionList::parse(input)), expected);
    }
  }
  // Without this an empty data file would pass.
  EXPECT_GT(cases, 0);
}

TEST(OptionList, TypedGettersReadNumbersInAnyShortestForm) {
  OptionList list = OptionList::parse(
      "a=1 b=1.0 c=.5 d=-0.25 e=+2 f=1e-7 g=10.0 flag t=false dash={3 2} box={0 0 595.0 842}");
  EXPECT_EQ(list.getInt("a"), 1);
  EXPECT_EQ(list.getInt("b"), 1);
  EXPECT_EQ(list.getNumber("c"), 0.5);
  EXPECT_EQ(list.getNumber("d"), -0.25);
  EXPECT_EQ(list.getNumber("e"), 2);
  EXPECT_EQ(list.getNumber("f"), 1e-7);
  EXPECT_EQ(list.getNumber("g"), 10);
  EXPECT_TRUE(list.getBool("flag"));
  EXPECT_FALSE(list.getBool("t"));
  EXPECT_EQ(list.getNumbers("dash"), (std::vector<double>{3, 2}));
  EXPECT_EQ(list.getNumbers("box"), (std::vector<double>{0, 0, 595, 842}));
  EXPECT_EQ(list.numberOr("missing", 7), 7);
  // A bare flag has no number, and 0.5 is no whole number: the try getters answer both with
  // nullopt instead of throwing.
  EXPECT_EQ(list.tryNumber("flag"), std::nullopt);
  EXPECT_EQ(list.tryInt("c"), std::nullopt);
}

TEST(OptionList, GettersNameTheKeyOfABadValue) {
  // The parser sees d\}e, where the backslash keeps the brace from closing the list; the last
  // check expects it back as "d}e".
  OptionList list = OptionList::parse("w=thick n=1.5 b=yes m=nan s={a {b c} d\\}e} o=middle");
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"word for a number", [&] { list.getNumber("w"); },
       "Option 'w' expects a number, not 'thick'"},
      {"fraction for an int", [&] { list.getInt("n"); }, "Option 'n' expects a whole number"},
      {"word for a bool", [&] { list.getBool("b"); }, "Option 'b' expects true or false"},
      {"not a finite number", [&] { list.getNumber("m"); }, "expects a number"},
      {"absent key", [&] { list.getString("x"); }, "Option 'x' is missing"},
      {"unknown key",
       [&] {
         // Every key of the list but o is named here, so o is the one reported.
         list.requireKnown({"w", "n", "b", "m", "s"});
       },
       "Unknown option 'o'"},
      {"keyword outside its set",
       [&] {
         list.keywordOr("o", {"top", "bottom"}, "top");
       },
       "Option 'o' has the value 'middle'; expected one of: top, bottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(list.getList("s"), (std::vector<std::string>{"a", "b c", "d}e"}));
}

TEST(PdfNumber, WritesShortLocaleFreeNumbers) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},     {-0.0, "0"},        {595, "595"},
               {0.5, "0.5"}, {-12.25, "-12.25"}, {1.0 / 3, "0.33333"},
               {1e-7, "0"},  {2.999999, "3"},    {841.8897637795277, "841.88976"}};
  for (const Case& c : cases) EXPECT_EQ(pdfNumber(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace pdf_engine
