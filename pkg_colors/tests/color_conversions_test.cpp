/*
 * Pins the conversions between hex text, RGB, CMYK and HSL, along with the order and printed form
 * of these types, to exact values. Hex cases run from a table, and a collector subscribed to the
 * logger shows whether a conversion complained as well as what it returned. Many inputs sit on
 * edges: channels outside 0..255, hues past a full turn, signed zero and NaN.
 */
#include "pkg_colors/color_conversions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pkg_core/logger.hpp"

namespace vx {
namespace {

// Collects what the "Colors" logger writes while it lives.
class ColorsRecords {
 public:
  // The callback captures this, so a copied or moved collector would still write into the first
  // object.
  ColorsRecords()
      : subscription_(Logger::subscribe([this](const LogRecord& r) {
          if (r.loggerName == "Colors") messages.push_back(r.message);
        })) {}
  // Declared before subscription_, so it is constructed earlier and destroyed later than the
  // subscription that writes to it.
  std::vector<std::string> messages;

 private:
  LogSubscription subscription_;
};

struct HexCase {
  const char* name;
  const char* text;
  RGB expected;
  bool logged;
};

// Digits are taken in pairs, so "#FFF" splits into FF, F and nothing, giving 255, 15, 0. Several
// bad inputs come out as plain black, the same as "null", and the logged flag is what tells them
// apart.
TEST(HEX2RGB, ReadsHexTextAndLogsWhatIsNotSixDigits) {
  const HexCase cases[] = {
      {"with hash", "#ff8800", RGB(255, 136, 0), false},
      {"without hash", "FF8800", RGB(255, 136, 0), false},
      {"text before the hash", "xyz#ff8800", RGB(255, 136, 0), false},
      {"null is black", "null", RGB(0, 0, 0), false},
      {"NULL is hex text", "NULL", RGB(0, 0, 0), true},
      {"transparent is unknown here", "transparent", RGB(0, 0, 0), true},
      {"short form not expanded", "#FFF", RGB(255, 15, 0), true},
      {"last six of eight", "#FF8800AA", RGB(136, 0, 170), false},
      {"empty", "", RGB(0, 0, 0), true},
      {"sign inside a slice", "-1+2 3", RGB(-1, 2, 3), false},
      // Five UTF-16 code units (six bytes): "É1", "23", "4".
      {"counts code units",
       "\xC3\xA9"
       "1234",
       RGB(0, 35, 4), true},
      {"upper-cases beyond ASCII", "\xC3\x9F", RGB(0, 0, 0), true},  // "ß" becomes "SS"
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh collector per case keeps messages of earlier cases out of the count.
    ColorsRecords records;
    const RGB rgb = HEX2RGB(c.text);
    EXPECT_EQ(rgb, c.expected) << rgb.toString();
    // Hex text sets no opacity: even "transparent" comes back opaque here, unlike in
    // RGB::fromString.
    EXPECT_EQ(rgb.alpha(), 255);
    if (c.logged) {
      // ASSERT stops the test here, because messages[0] must not be read from an empty vector.
      ASSERT_EQ(records.messages.size(), 1u);
      EXPECT_EQ(records.messages[0], std::string("colors Invalid hex color ") + c.text);
    } else {
      EXPECT_TRUE(records.messages.empty());
    }
  }
}

TEST(HEX2RGB, RecordIsDroppedBelowTheLoggerLevel) {
  // The table test shows that this same text logs a record at the default level, so an empty list
  // below is due to the raised level.
  Logger::root().setLevel(LogLevel::WARNING);
  ColorsRecords records;
  EXPECT_EQ(HEX2RGB("#FFF"), RGB(255, 15, 0));
  // The root logger outlives this test, so its level is cleared again. The EXPECT above does not
  // return on a mismatch, so this line is still reached.
  Logger::root().setLevel(std::nullopt);
  EXPECT_TRUE(records.messages.empty());
}

TEST(ShortHex, TakesTheLastSixUpperCaseCharactersAfterTheFirstHash) {
  EXPECT_EQ(shortHex("TransParent"), "transparent");
  // The cut is at the first hash, so the second one survives as an ordinary character.
  EXPECT_EQ(shortHex("a#b#c"), "B#C");
  EXPECT_EQ(shortHex("#abc"), "ABC");
  EXPECT_EQ(shortHex("1234567890"), "567890");
}

TEST(RGB, ReadsClampStoredChannels) {
  const RGB c(300, -5, 128, 7);
  EXPECT_EQ(c.red(), 255);
  EXPECT_EQ(c.green(), 0);
  EXPECT_EQ(c.blue(), 128);
  EXPECT_EQ(c.alpha(), 7);
  EXPECT_EQ(c.toValues(), "255, 0, 128");
  EXPECT_EQ(c.toString(), "RGB(255, 0, 128)");
  EXPECT_EQ(c.toHex(), "FF0080");
  EXPECT_NE(c, RGB(255, 0, 128, 7));  // equality sees the stored values
  EXPECT_EQ(c.compareTo(RGB(255, 0, 128, 7)), 0);
}

TEST(RGB, ToHexAndTransparency) {
  EXPECT_EQ(RGB(255, 0, 10).toHex(), "FF000A");
  EXPECT_EQ(RGB(0, 0, 0, 0).toHex(), "transparent");
  EXPECT_EQ(RGB(0, 0, 0).toHex(), "000000");
  EXPECT_EQ(RGB(-3, 0, 0, 0).toHex(), "transparent");  // channels are read clamped
  EXPECT_FALSE(RGB(1, 0, 0, 0).isTransparent());
}

TEST(RGB, MonochromeTruncatesTheLumaAndKeepsAlpha) {
  EXPECT_EQ(RGB(128, 128, 128).monochrome(), RGB(127, 127, 127));
  // 0.299 * 255 = 76.245, truncated to 76.
  EXPECT_EQ(RGB(255, 0, 0, 10).monochrome(), RGB(76, 76, 76, 10));
}

TEST(RGB, MostContrastingBlackOrWhite) {
  const RGB white(255, 255, 255), black(0, 0, 0);
  EXPECT_EQ(RGB(160, 160, 160).mostContrastingBlackOrWhite(), white);
  EXPECT_EQ(RGB(161, 161, 161, 0).mostContrastingBlackOrWhite(), black);
  // Pure red has luma 76, well below the limit of 161, so white is chosen.
  EXPECT_EQ(RGB(255, 0, 0).mostContrastingBlackOrWhite(), white);
}

TEST(RGB, OrderByReadChannelsThenAlpha) {
  EXPECT_LT(RGB(1, 255, 255).compareTo(RGB(2, 0, 0)), 0);
  EXPECT_GT(RGB(0, 2, 0).compareTo(RGB(0, 1, 255)), 0);
  EXPECT_LT(RGB(0, 0, 0, 0).compareTo(RGB(0, 0, 0, 1)), 0);
  EXPECT_EQ(RGB(999, 0, 0).compareTo(RGB(255, 0, 0)), 0);
}

TEST(CMYK2RGB, RoundsHalvesAwayFromZeroAndCapsInk) {
  EXPECT_EQ(CMYK2RGB(CMYK{0, 1, 1, 0}).toHex(), "FF0000");
  EXPECT_EQ(CMYK2RGB(CMYK{0.5, 0.5, 0.5, 0.5}), RGB(64, 64, 64));
  // Ink above 1 counts as full ink, so 2 gives channel 0. There is no lower limit: -1 gives 255 *
  // (1 + 1) = 510, as the last case shows.
  EXPECT_EQ(CMYK2RGB(CMYK{2, 0, 0, 0, 0}), RGB(0, 255, 255));
  // Negative ink stores a channel above 255.
  EXPECT_EQ(CMYK2RGB(CMYK{-1, 0, 0, 0}), RGB(510, 255, 255));
}

TEST(RGB2HSL, KnownColours) {
  const HSL red = RGB2HSL(RGB(255, 0, 0, 3));
  // The source alpha of 3 is not carried over; the result has 255.
  EXPECT_EQ(red, (HSL{0.0, 1.0, 0.5, 255}));
  EXPECT_EQ(red.toString(), "HSL(0.0, 1.0, 0.5)");
  const HSL azure = RGB2HSL(RGB(0, 128, 255));
  // Blue is the largest channel, so the hue is 60 * (4 + (0 - 128) / 255), about 209.88.
  EXPECT_EQ(azure.toString(), "HSL(209.8823529411765, 1.0, 0.5)");
  EXPECT_EQ(RGB2HSL(RGB(40, 40, 40)).saturation, 0.0);
}

TEST(HSL2RGB, RoundTripsAndWrapsTheHue) {
  for (const RGB& c : {RGB(255, 0, 0), RGB(0, 128, 255), RGB(12, 200, 99), RGB(250, 250, 1)}) {
    SCOPED_TRACE(c.toString());
    // Compares whole channels, so the rounding on the way back must absorb the floating-point
    // error of both steps.
    EXPECT_EQ(HSL2RGB(RGB2HSL(c)), c);
  }
  // A hue within a tiny distance of 360 counts as the full turn and so equals 0.
  EXPECT_EQ(HSL2RGB(HSL{360 - 1e-7, 1, 0.5}), HSL2RGB(HSL{0, 1, 0.5}));
  EXPECT_EQ(HSL2RGB(HSL{400, 1, 0.5}), HSL2RGB(HSL{40, 1, 0.5}));
  // 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(HSL2RGB(HSL{0, 0, 0.5}), RGB(128, 128, 128));
  EXPECT_EQ(HSL2RGB(HSL{0, 3, 2}), RGB(255, 255, 255));  // saturation and lightness clamped
}

TEST(Bound01, ClampsAllButTheHue) {
  EXPECT_DOUBLE_EQ(bound01(400, 360), 40.0 / 360);
  EXPECT_EQ(bound01(150, 100), 1.0);
  EXPECT_EQ(bound01(-5, 100), 0.0);
  // Closer to the maximum than the tolerance, so it snaps to exactly 1.
  EXPECT_EQ(bound01(99.9999999, 100), 1.0);
}

TEST(DarkenLighten, MoveTheLightnessByAmountOver255) {
  // 51 / 255 = 0.2 takes the lightness of red from 0.5 to 0.3, and 0.3 * 2 * 255 = 153. Lightening
  // gives 0.7, where the other two channels become (2 * 0.7 - 1) * 255 = 102.
  EXPECT_EQ(darken(RGB(255, 0, 0), 51), RGB(153, 0, 0));
  EXPECT_EQ(lighten(RGB(255, 0, 0), 51), RGB(255, 102, 102));
  EXPECT_EQ(darken(RGB(255, 255, 255), 255), RGB(0, 0, 0));
  EXPECT_EQ(lighten(RGB(0, 0, 0), 29), RGB(29, 29, 29));
  EXPECT_EQ(darken(RGB(255, 0, 0), -51), RGB(255, 102, 102));
  EXPECT_EQ(darken(RGB(10, 10, 10), 1000), RGB(0, 0, 0));
  // Even an amount of 0 goes through HSL, which resets alpha to 255.
  EXPECT_EQ(lighten(RGB(255, 0, 0, 128), 0), RGB(255, 0, 0, 255));
  EXPECT_EQ(darken(RGB(255, 0, 0, 128), 51).alpha(), 255);
}

// The order must be total: -0.0 comes before 0.0, and NaN equals itself and ranks above numbers.
// Plain < on doubles gives neither.
TEST(HSL, OrdersSignedZeroAndNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_LT((HSL{-0.0, 0, 0}).compareTo(HSL{0.0, 0, 0}), 0);
  EXPECT_GT((HSL{nan, 0, 0}).compareTo(HSL{1e300, 0, 0}), 0);
  EXPECT_EQ((HSL{nan, 0, 0}).compareTo(HSL{nan, 0, 0}), 0);
  EXPECT_LT((HSL{1, 0.5, 0.5, 1}).compareTo(HSL{1, 0.5, 0.5, 2}), 0);
  EXPECT_GT((HSL{1, 0.5, 0.6}).compareTo(HSL{1, 0.5, 0.5}), 0);
}

TEST(CMYK, TextAndOrder) {
  // Whole numbers print without a fraction here, whereas HSL prints 1 as "1.0".
  EXPECT_EQ((CMYK{0, 1, 1, 0}).toString(), "CMYK(0, 1, 1, 0)");
  EXPECT_EQ((CMYK{0.5, 0.25, 0, 1}).toValues(), "0.5, 0.25, 0, 1");
  EXPECT_LT((CMYK{0, 0, 0, 0.1}).compareTo(CMYK{0, 0, 0, 0.2}), 0);
  EXPECT_GT((CMYK{0, 1, 0, 0}).compareTo(CMYK{0, 0, 1, 1}), 0);
}

TEST(HSL, RealNumbersPrintShortest) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.1, "0.1"},           {100, "100.0"}, {1e21, "1e+21"}, {1.5e-7, "1.5e-7"},
                        {0.000001, "0.000001"}, {-2.5, "-2.5"}, {-0.0, "-0.0"}};
  for (const Case& c : cases) {
    // The value goes in as the hue, so its text leads the output and the other two parts stay
    // fixed.
    EXPECT_EQ((HSL{c.value, 1, 0}).toValues(), std::string(c.text) + ", 1.0, 0.0");
  }
}

}  // namespace
}  // namespace vx
