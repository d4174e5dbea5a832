/*
 * Checks number parsing, rounding and comparison along with two list helpers, mostly at the edges:
 * units that are missing or odd, results too large for their type, NaN, infinity and empty lists.
 * Tables of cases carry a trace so that a failure names its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pkg_core/double_extension.hpp"
#include "pkg_core/int_extension.hpp"
#include "pkg_core/list_extension.hpp"
#include "pkg_core/string_list_extension.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

TEST(IntExtension, TryParseBytes) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // An "i" in the unit text selects base 1024, otherwise it is 1000: "1.5 KiB" is 1.5 * 1024 =
  // 1536 and "10K" is 10 * 1000. In "2e M" the unit text starts with "e", for 10^18, and 2 * 10^18
  // still fits in 64 bits.
  const Case cases[] = {
      {"1.5 KiB", 1536},
      {"10K", 10000},
      {"2 MB", 2000000},
      {"5 B", 5},
      {"3 gib", 3221225472},
      {"7 kilo", 7168},  // the i of "kilo" selects base 1024
      {"size: 4 KB", 4000},
      {"12", std::nullopt},  // no unit
      {"5 X", std::nullopt},
      {"no number", std::nullopt},
      {"-1 K", -1000},
      {"+.5 KiB", 512},
      {"1.5e3 B", 1500},
      {"v2.0 K", 2000},
      {"2. K", std::nullopt},         // "2" is the number, so ". K" is the unit text
      {"2e M", 2000000000000000000},  // an exponent needs digits: the unit text is "e M"
      {"1e30 Y", std::nullopt},       // beyond 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IntExtension::tryParseBytes(c.text), c.expected);
  }
}

TEST(DoubleExtension, ToPrecisionRoundsHalvesAwayFromZero) {
  EXPECT_DOUBLE_EQ(DoubleExtension::toPrecisionV1(0.30196078431372547, 6), 0.301961);
  EXPECT_DOUBLE_EQ(DoubleExtension::toPrecisionV1(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(DoubleExtension::toPrecisionV1(-2.5, 0), -3.0);
  EXPECT_DOUBLE_EQ(DoubleExtension::toPrecisionV1(-0.0000001, 6), 0.0);
  // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 for equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(DoubleExtension::toPrecisionV1(-0.0000001, 6)));
  EXPECT_DOUBLE_EQ(DoubleExtension::toPrecisionV1(1e300, 6), 1e300);
  EXPECT_THROW(DoubleExtension::toPrecisionV1(std::nan(""), 6), vx::UnsupportedError);
  // Scaling by 10^6 would give 1e311, beyond the largest double of about 1.8e308; 1e300 above only
  // reaches 1e306.
  EXPECT_THROW(DoubleExtension::toPrecisionV1(1e305, 6), vx::UnsupportedError);
}

TEST(DoubleExtension, EqualsWithinOneBillionth) {
  EXPECT_TRUE(DoubleExtension::equals(5e-10, 0));
  // The bound is exclusive: a difference of exactly 1e-9 already counts as unequal.
  EXPECT_FALSE(DoubleExtension::equals(1e-9, 0));
  EXPECT_FALSE(DoubleExtension::equals(std::nan(""), std::nan("")));
}

TEST(DoubleExtension, ToInt8KeepsTheLowByte) {
  struct Case {
    double x;
    int expected;
  };
  // The value is scaled by 255, rounded and cut to its low byte. 1.2 gives 306, and 306 - 256 =
  // 50; -0.1 gives -25.5, rounded to -26, and 256 - 26 = 230.
  const Case cases[] = {{0.0, 0}, {1.0, 255}, {0.5, 128}, {1.2, 50}, {-0.1, 230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(DoubleExtension::toInt8(c.x), c.expected);
  }
  EXPECT_THROW(DoubleExtension::toInt8(std::numeric_limits<double>::infinity()),
               vx::UnsupportedError);
}

TEST(ListExtension, ChunkMakesConsecutiveCopies) {
  const std::vector<int> five{1, 2, 3, 4, 5};
  EXPECT_EQ(ListExtension::chunk(five, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
  EXPECT_EQ(ListExtension::chunk(five, 5), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5}}));
  // A chunk size of 0 gives an empty result, neither an error nor an endless loop.
  EXPECT_TRUE(ListExtension::chunk(five, 0).empty());
  EXPECT_TRUE(ListExtension::chunk(std::vector<int>{}, 3).empty());
}

TEST(StringListExtension, ContainsIgnoreCaseComparesWholeElements) {
  const std::vector<std::string> list{"Soffice", "BREW"};
  EXPECT_TRUE(StringListExtension::containsIgnoreCase(list, "brew"));
  EXPECT_FALSE(StringListExtension::containsIgnoreCase(list, "off"));
}

}  // namespace
