/*
 * Pins how number texts become cell values and how values become text again. readNumber gives a
 * 64-bit integer or a double and throws FormatException on anything else; formatDouble and
 * cellValueText go the other way. numberText does both in one call, and its cases are also checked
 * against cellValueText of readNumber, so the two routes cannot drift apart.
 */
#include "pkg_spreadsheet/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {
namespace {

// The comparison includes the kind of number held: 3 must come back as an integer, not as the
// double 3.0.
TEST(NumberTextTest, ReadsWholeAndRealNumbers) {
  EXPECT_EQ(readNumber("3"), CellValue(std::int64_t{3}));
  EXPECT_EQ(readNumber(" -42 "), CellValue(std::int64_t{-42}));
  EXPECT_EQ(readNumber("0x1F"), CellValue(std::int64_t{31}));
  EXPECT_EQ(readNumber("0.5"), CellValue(0.5));
  EXPECT_EQ(readNumber("1E-3"), CellValue(0.001));
  EXPECT_EQ(readNumber(".25"), CellValue(0.25));
  EXPECT_EQ(readNumber("-Infinity"), CellValue(-std::numeric_limits<double>::infinity()));
  // NaN is unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(std::get<double>(readNumber("NaN"))));
  // Beyond 64 bits the text is still a number, as a real.
  EXPECT_EQ(readNumber("99999999999999999999"), CellValue(1e20));
  // The special values are accepted in one spelling: "-Infinity" and "NaN" are read above, while
  // "inf" and "nan" are refused. A comma is no decimal sign.
  for (const char* bad : {"", "abc", "1,5", "1e", "0x", "inf", "nan", "1.2.3", "- 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readNumber(bad), FormatException);
  }
}

TEST(NumberTextTest, FormatsTheShortestRoundTripText) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole doubles keep ".0", which tells them from integers. Plain digits reach up to 1e20 and
  // down to 0.000001; 1e21 and 1e-7 switch to an exponent.
  const Case cases[] = {
      {3.0, "3.0"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.25e-7, "1.25e-7"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatDouble(c.value), c.text);
  }
  EXPECT_EQ(cellValueText(CellValue(std::int64_t{-7})), "-7");
  EXPECT_EQ(cellValueText(CellValue(true)), "true");
  // A value that holds nothing gives the empty text.
  EXPECT_EQ(cellValueText(CellValue()), "");
}

TEST(NumberTextTest, NumberTextIsTheTextOfTheNumberRead) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  // 1000000000000000000 has 19 digits but is below the 64-bit maximum of 9223372036854775807, so
  // it stays whole. Twenty nines exceed it and become the double 1e20.
  const Case cases[] = {
      {"decimal whole number kept", "1234", "1234"},
      {"zero kept", "0", "0"},
      {"negative kept", "-17", "-17"},
      {"largest kept", "999999999999999999", "999999999999999999"},
      {"leading zero dropped", "007", "7"},
      {"negative zero is zero", "-0", "0"},
      {"plus sign dropped", "+5", "5"},
      {"white space dropped", " 12 ", "12"},
      {"hexadecimal in decimal", "0x10", "16"},
      {"19 digits still whole", "1000000000000000000", "1000000000000000000"},
      {"beyond 64 bits a real", "99999999999999999999", "100000000000000000000.0"},
      {"real", "0.250000", "0.25"},
      {"exponent", "1E3", "1000.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(numberText(c.text), c.expected);
    EXPECT_EQ(numberText(c.text), cellValueText(readNumber(c.text)));
  }
  for (const char* bad : {"", "-", "12a", "1-2", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(numberText(bad), FormatException);
  }
}

}  // namespace
}  // namespace vx
