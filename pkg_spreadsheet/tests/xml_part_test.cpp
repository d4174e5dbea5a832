#include "xml_part.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {
namespace {

// The text is scanned eight bytes at a time: faults sit before, on and after word edges.
TEST(XmlPartTest, Utf8TextIsCheckedWholeWhateverTheAsciiRunBeforeIt) {
  struct Case {
    const char* name;
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"short ASCII", "<a/>", true},
      {"long ASCII", std::string(37, 'x'), true},
      {"two-byte character at the start", "\xC3\xA9" + std::string(20, 'x'), true},
      {"two-byte character across a word edge", std::string(7, 'x') + "\xC3\xA9", true},
      {"four-byte character after two words", std::string(16, 'x') + "\xF0\x9F\x98\x80" + "y",
       true},
      {"stray continuation byte after a word", std::string(8, 'x') + "\x80", false},
      {"stray continuation byte in the tail", std::string(13, 'x') + "\xA9", false},
      {"truncated character at the end", std::string(15, 'x') + "\xE2\x82", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isUtf8Text(c.text), c.utf8);
  }
}

TEST(XmlPartTest, MarkupIsCountedExactlyUpToTheLimit) {
  // Half tags, half attributes, with text between that holds neither, at a length that is not a
  // multiple of eight.
  std::string atLimit;
  atLimit.reserve(kMaxXmlMarkup * 2 + 3);
  for (std::size_t i = 0; i < kMaxXmlMarkup; ++i) atLimit += i % 2 ? "=;" : "<;";
  atLimit += "abc";
  EXPECT_NO_THROW(checkXmlMarkup(atLimit.data(), atLimit.size(), "part"));
  const std::string over = atLimit + "=";
  EXPECT_THROW(checkXmlMarkup(over.data(), over.size(), "part"), SpreadsheetLimitError);
}

}  // namespace
}  // namespace vx
