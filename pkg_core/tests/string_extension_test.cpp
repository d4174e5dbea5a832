/*
 * Checks the StringExtension functions against literal inputs and results. Tests with many inputs
 * keep them in a local Case table and walk it in a loop, where SCOPED_TRACE names the row that
 * failed; the others call the functions directly. The soft hyphen constant is the one thing
 * declared outside the tests and it never changes, so the tests can run in any order. The inputs
 * lean on the edges: absent and empty patterns, multi-byte characters, indexes out of range and
 * numbers too large for the result.
 */
#include "pkg_core/string_extension.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pkg_core/vx_exception.hpp"

namespace {

using namespace StringExtension;

// A std::string and not a char pointer, so that the expectations below can join it to literals
// with +.
const std::string kSoftHyphen = "\u00AD";

TEST(StringExtension, CutsAroundPatterns) {
  struct Case {
    const char* name;
    // Holding the call as a function lets helpers with different parameters share one table. It
    // runs only in the loop, under the trace of its row.
    std::function<std::string()> call;
    std::string expected;
  };
  // An empty pattern is found first at index 0 and last at the end of the text. So afterFirst and
  // beforeLast keep all of "abc", while beforeFirst and afterLast give an empty text. In "axbxc"
  // the two x stand at 1 and 3, which leaves "b" between them and "axb" before the last.
  const Case cases[] = {
      {"afterFirst", [] { return afterFirst("axbxc", "x"); }, "bxc"},
      {"afterLast", [] { return afterLast("axbxc", "x"); }, "c"},
      {"beforeFirst", [] { return beforeFirst("axbxc", "x"); }, "a"},
      {"beforeLast", [] { return beforeLast("axbxc", "x"); }, "axb"},
      {"between", [] { return between("axbxc", "x", "x"); }, "b"},
      {"beforeLastAndIncluding", [] { return beforeLastAndIncluding("a.b.c", "."); }, "a.b."},
      {"absent pattern: afterFirst", [] { return afterFirst("abc", "z"); }, "abc"},
      {"absent pattern: afterLast", [] { return afterLast("abc", "z"); }, "abc"},
      {"absent pattern: beforeFirst", [] { return beforeFirst("abc", "z"); }, "abc"},
      {"absent pattern: beforeLast", [] { return beforeLast("abc", "z"); }, "abc"},
      {"absent pattern: beforeLastAndIncluding", [] { return beforeLastAndIncluding("abc", "."); },
       "abc"},
      {"empty pattern: afterFirst", [] { return afterFirst("abc", ""); }, "abc"},
      {"empty pattern: beforeLast", [] { return beforeLast("abc", ""); }, "abc"},
      {"empty pattern: beforeFirst", [] { return beforeFirst("abc", ""); }, ""},
      {"empty pattern: afterLast", [] { return afterLast("abc", ""); }, ""},
      {"multi-byte pattern", [] { return afterFirst("naïve-ïx", "ï"); }, "ve-ïx"},
      {"removeTrailing removes one", [] { return removeTrailing("a..", "."); }, "a."},
      {"removeTrailing without it", [] { return removeTrailing("a.b", "."); }, "a.b"},
      {"suffix", [] { return suffix("out", ".pdf"); }, "out.pdf"},
      {"surround", [] { return surround("ann", "/"); }, "/ann/"},
      {"ifEmpty empty", [] { return ifEmpty("", "--"); }, "--"},
      {"ifEmpty not empty", [] { return ifEmpty("x", "--"); }, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
}

TEST(StringExtension, RangesCountUtf16CodeUnits) {
  // "é" is one code unit, the emoji two: 'aé😀b' is five code units long.
  const std::string text = "a\u00E9\U0001F600b";
  // The units are a at 0, é at 1, the emoji at 2 and 3, and b at 4. The end is exclusive, so 1 to
  // 4 takes é and both halves of the emoji. In UTF-8 bytes the same numbers would cut the emoji
  // apart.
  EXPECT_EQ(getRange(text, 1, 4), "\u00E9\U0001F600");
  EXPECT_EQ(getRange(text, 4), "b");
  EXPECT_EQ(getRange("abc", 1, 80), "bc") << "the end is cut to the length";
  // A start equal to the length is still valid and gives an empty text; one more, as in the call
  // with 4 below, throws.
  EXPECT_EQ(getRange("abc", 3), "");
  EXPECT_THROW(getRange("abc", -1), vx::RangeError);
  EXPECT_THROW(getRange("abc", 4), vx::RangeError);
  EXPECT_THROW(getRange("abc", 2, 1), vx::RangeError);
  // Counting from the end goes by code units too: -1 becomes 5 - 1 = 4, the b.
  EXPECT_EQ(stringSlice(text, -1), "b");
}

TEST(StringExtension, SliceNeverFails) {
  struct Case {
    const char* text;
    int start;
    std::optional<int> end;
    const char* expected;
  };
  // A negative index counts from the end, and what is still out of range is cut to the text: -2 in
  // "abcdef" becomes 4, while -9 in "abc" becomes -6 and then 0. A start behind the end gives an
  // empty text, where getRange would throw.
  const Case cases[] = {
      {"abcdef", -2, std::nullopt, "ef"},
      {"abc", 0, -1, "ab"},
      {"abc", 5, std::nullopt, ""},
      {"abc", 0, 80, "abc"},
      {"abc", -9, 2, "ab"},
      {"abc", 2, 1, ""},
      {"", 0, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    // Both functions are held to the same expected text, so neither can change its rules alone.
    EXPECT_EQ(stringSlice(c.text, c.start, c.end), c.expected);
    EXPECT_EQ(slice(c.text, c.start, c.end), c.expected);
  }
}

TEST(StringExtension, CaseInsensitiveRulesUseFullUnicodeLowerCase) {
  EXPECT_TRUE(equalsIgnoreCase("XHTML", "xhtml"));
  // An ASCII-only fold would leave É and é different, since neither is an ASCII letter.
  EXPECT_TRUE(equalsIgnoreCase("\u00C9T\u00C9", "\u00E9t\u00E9")) << "beyond ASCII";
  EXPECT_FALSE(notEqualsIgnoreCase("Xhtml", "xhtml"));
  EXPECT_TRUE(notEqualsIgnoreCase("html", "xhtml"));
  EXPECT_TRUE(containsIgnoreCase("a TopDown=TRUE b", "topdown=true"));
  EXPECT_FALSE(containsIgnoreCase("topdown", "topdown=true"));
  EXPECT_TRUE(equals("a", "a"));
  EXPECT_TRUE(notEquals("a", "A"));

  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // The results are compared exactly, so a negative number other than -1 would fail. Both texts
  // are lowered first: "abc" against "ABD" is decided by c (99) and d (100). Å becomes å, code
  // unit 229, which lies above z (122).
  const Case order[] = {
      {"P 001-01 C", "p 001-01 c", 0},
      {"abc", "ABD", -1},
      {"b", "A", 1},
      {"ab", "AB c", -1},  // a proper prefix sorts first
      {"_", "a", -1},      // '_' (95) below 'a' (97), although above 'A' (65)
      {"\u00C5", "z", 1},  // code units, not a dictionary order
  };
  for (const Case& c : order) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(compareToIgnoreCase(c.a, c.b), c.expected);
  }
}

TEST(StringExtension, NegatedTests) {
  EXPECT_TRUE(notContains("abc", "d"));
  EXPECT_FALSE(notContains("abc", "b"));
  EXPECT_TRUE(notStartsWith("abc", "b"));
  EXPECT_FALSE(notEndsWith("r.pdf", ".pdf"));
  EXPECT_TRUE(notEndsWith("df", ".pdf")) << "a text shorter than the pattern";
}

TEST(StringExtension, WhiteSpaceIsUnicodeWhiteSpace) {
  struct Case {
    const char* name;
    std::string text;
    std::string trimmed;
  };
  // A run of two or more white space characters becomes one plain blank, but a single one stays
  // what it is, so "a\tb" keeps its tab. At the ends everything goes. U+3000 and U+2003 form such
  // a run although they are different characters.
  const Case cases[] = {
      {"blank, tab and line feed between words", "a \t\nb", "a b"},
      {"single tab stays", "a\tb", "a\tb"},
      {"single line feed stays", "a\nb", "a\nb"},
      {"ends trimmed", "  a  ", "a"},
      {"no-break and ideographic spaces", "\u00A0a\u3000\u2003b\u00A0", "a b"},
      {"byte-order mark counts", "\uFEFFa", "a"},
      {"only white space", " \t\n ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trimAll(c.text), c.trimmed);
    // A text is blank exactly when trimming leaves nothing, so the trimmed column also gives the
    // answer for isBlank and isNotBlank.
    EXPECT_EQ(isBlank(c.text), c.trimmed.empty());
    EXPECT_EQ(isNotBlank(c.text), !c.trimmed.empty());
  }
  EXPECT_EQ(trimMid(" a  b "), " a b ") << "trimMid keeps single blanks at the ends";
}

TEST(StringExtension, SmallRewrites) {
  EXPECT_EQ(capitalizeFirst(""), "");
  EXPECT_EQ(capitalizeFirst("abc def"), "Abc def");
  EXPECT_EQ(capitalizeFirst("\u00E9t\u00E9"), "\u00C9t\u00E9");
  // Two hyphens that are the whole text stay as they are. Elsewhere pairs are replaced from the
  // left: "a---b" turns its first two into the soft hyphen and keeps the third, and "----" gives
  // two soft hyphens.
  EXPECT_EQ(resolveSoftHyphen("--"), "--");
  EXPECT_EQ(resolveSoftHyphen("a--b"), "a" + kSoftHyphen + "b");
  EXPECT_EQ(resolveSoftHyphen("a---b"), "a" + kSoftHyphen + "-b");
  EXPECT_EQ(resolveSoftHyphen("----"), kSoftHyphen + kSoftHyphen);
}

TEST(StringExtension, IsIntegerWantsSignAndAsciiDigitsOnly) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The whole text has to match: an optional sign, then at least one digit. A trailing line feed
  // is refused as well, and U+0663 is a digit in Unicode but not in ASCII.
  const Case cases[] = {{" 12", false},  {"1.0", false}, {"", false},  {"+", false},
                        {"12\n", false}, {"+007", true}, {"-3", true}, {"\u0663", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isInteger(c.text), c.expected);
  }
}

TEST(StringExtension, ToIntNeverFails) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // Fractions are cut towards zero, so -3.9 gives -3 and not -4. KB counts 1000 and KiB 1024,
  // hence 1.5 * 1024 = 1536. The two INT64 limits must come out exactly, which a detour through
  // double could not do for the maximum.
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"0x1F", 31},
      {"-0x1f", -31},
      {"12.9", 12},
      {"-3.9", -3},
      {"1e3", 1000},
      {".5", 0},
      {"2 KB", 2000},
      {"1.5 KiB", 1536},
      {"abc", 0},
      {"", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      // Texts the number readers reject as not finite or too large end at 0.
      {"NaN", 0},
      {"Infinity", 0},
      {"-Infinity", 0},
      {"1e400", 0},
      {"9223372036854775808", 0},
      {"1e30", 0},
      {"9e30 YB", 0},
      {"0x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects -1, so a call that throws before assigning cannot pass in the many rows that
    // expect 0.
    std::int64_t value = -1;
    EXPECT_NO_THROW(value = toInt(c.text));
    EXPECT_EQ(value, c.expected);
  }
}

TEST(StringExtension, JsonAndColourShapes) {
  EXPECT_FALSE(looksLikeJson("{oops}"));
  EXPECT_FALSE(looksLikeJson("42")) << "valid JSON, but neither object nor array";
  EXPECT_TRUE(looksLikeJson("[1,2]"));
  EXPECT_TRUE(looksLikeJson("{\"a\": {\"b\": null}}"));
  // The Array and Object variants accept text that does not parse, so a true result from them does
  // not mean the JSON can be read. looksLikeJson is stricter and refuses "{oops}".
  EXPECT_TRUE(looksLikeJsonArray("[not json]"));
  EXPECT_TRUE(looksLikeJsonObject("{x}"));
  EXPECT_TRUE(isJsonParsable(" 42 "));
  EXPECT_FALSE(isJsonParsable("\xFF"));

  struct Case {
    const char* text;
    bool expected;
  };
  // Only three or six hex digits after the # count, in either case; four digits are refused.
  const Case colours[] = {{"#abc", true},  {"#A1B2C3", true}, {"abc", false},     {"#abcd", false},
                          {"#ggg", false}, {"#abc\n", false}, {"#1234567", false}};
  for (const Case& c : colours) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(looksLikeHexColor(c.text), c.expected);
  }
}

TEST(StringExtension, AsciiLowerCaseAndLeftPadding) {
  // Only A to Z change: a locale's or Unicode's case rules must not reach keyword matching.
  EXPECT_EQ(toLowerAscii("Filiaal NR.pdf"), "filiaal nr.pdf");
  // Only the letters RGER change here; the characters beyond ASCII on both sides keep their bytes.
  EXPECT_EQ(toLowerAscii("\u00C4RGER \u0130"), "\u00C4rger \u0130");
  EXPECT_EQ(padLeft("590", 5, '0'), "00590");
  // A text longer than the width comes back whole and is never cut.
  EXPECT_EQ(padLeft("123456", 5, '0'), "123456");
  EXPECT_EQ(padLeft("", 2), "  ");
  // The width counts code units, so a letter of two bytes takes one place.
  EXPECT_EQ(padLeft("\u00E9", 3, '.'), "..\u00E9");
}

TEST(StringExtension, IsValidUtf8) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  };
  // The row with NUL passes its length, because a std::string built from the bare literal would
  // end at the NUL. The rows starting with F4 lie on either side of the highest code point, so
  // they pin the upper limit exactly.
  const Case cases[] = {
      {"empty", "", true},
      {"ASCII with NUL", std::string("a\0b", 3), true},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"noncharacter U+FFFE is well-formed", "\xEF\xBF\xBE", true},
      {"lone continuation byte", "a\x80", false},
      {"cut off at the end", "\xE2\x82", false},
      {"continuation missing", "\xC3(", false},
      {"overlong two-byte form", "\xC0\xAF", false},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"Latin-1 byte", "caf\xE9", false},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
  }
}

}  // namespace
