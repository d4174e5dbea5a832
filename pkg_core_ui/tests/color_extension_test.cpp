/*
 * Checks the colour helpers: parsing and writing colour text, colours derived from text, shading,
 * contrast and the conversions to RGB and GDK colours. Expected colours are written as alpha, red,
 * green, blue in fractions of 1, and byte() turns a level from 0 to 255 into such a fraction.
 */
#include "pkg_core_ui/color_extension.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/rgb_extension.hpp"
#include "pkg_core_ui/ui_color_gdk.hpp"

namespace {

using vx::RGB;
using vx::UiColor;

constexpr double byte(int b) { return b / 255.0; }

TEST(ColorExtension, FromHex) {
  struct Case {
    const char* text;
    UiColor expected;
  };
  // Six digits give an opaque colour, eight carry the alpha in front. "#FFF" is read as
  // 0x00000FFF, which leaves alpha and red 0, green 0x0F and blue 0xFF.
  const Case cases[] = {
      {"#FF0000", {1, 1, 0, 0}},
      {"FF0000", {1, 1, 0, 0}},
      {"80FF0000", {byte(128), 1, 0, 0}},
      {"#80ff0000", {byte(128), 1, 0, 0}},
      {"#FFF", {0, 0, byte(15), 1}},  // three digits are a plain number
      {"transparent", {0, 0, 0, 0}},
      {"#0", {0, 0, 0, 0}},
      {"0", {0, 0, 0, 0}},
      {"12#3456", {1, byte(0x12), byte(0x34), byte(0x56)}},  // seven characters: opaque
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorExtension::fromHex(c.text), c.expected);
  }
}

TEST(ColorExtension, FromHexRejectsWhatIsNoHexNumber) {
  // "##FF0000" shows that a second # is not dropped.
  for (const char* text : {"", "#", "#GG0000", "red", "##FF0000"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ColorExtension::fromHex(text), vx::FormatException);
  }
}

TEST(ColorExtension, ToRgba) {
  EXPECT_EQ(ColorExtension::toRgba({1, 1, 0, 0}), "rgba(255,0,0,1.0)");
  // Full transparency on black is written as a bare 0, while transparent white in the next case
  // keeps its decimal: 0.0.
  EXPECT_EQ(ColorExtension::toRgba({0, 0, 0, 0}), "rgba(0,0,0,0)");
  EXPECT_EQ(ColorExtension::toRgba({0, 1, 1, 1}), "rgba(255,255,255,0.0)");
  EXPECT_EQ(ColorExtension::toRgba({0.5, 0, 0, 0}), "rgba(0,0,0,0.5)");
  // 77 / 255 is 0.30196078, written with six decimals.
  EXPECT_EQ(ColorExtension::toRgba({byte(77), byte(1), 0, 0}), "rgba(1,0,0,0.301961)");
  EXPECT_EQ(ColorExtension::toRgba({0.000001, 0, 0, 0}), "rgba(0,0,0,0.000001)");
}

TEST(ColorExtension, FromTextIsAStableHashColour) {
  EXPECT_EQ(ColorExtension::fromText(""), (UiColor{1, 0, 0, 0}));
  EXPECT_EQ(ColorExtension::fromText("a"), (UiColor{1, 0, byte(97), 0}));
  // The values fit a hash that multiplies by 31 and adds: 97 * 31 + 98 = 3105 = 0x0C21. The low
  // byte 0x21 (33) lands in green, the next one 0x0C (12) in blue.
  EXPECT_EQ(ColorExtension::fromText("ab"), (UiColor{1, 0, byte(33), byte(12)}));
  // "é" is one UTF-16 code unit (0xE9), not its two UTF-8 bytes.
  EXPECT_EQ(ColorExtension::fromText("\xC3\xA9"), (UiColor{1, 0, byte(0xE9), 0}));
  // A long text overflows the hash; the colour stays the same on every call.
  const std::string longText(200, 'z');
  const UiColor once = ColorExtension::fromText(longText);
  EXPECT_EQ(ColorExtension::fromText(longText), once);
  EXPECT_EQ(once.alpha, 1.0);
}

TEST(ColorExtension, DarkenAndLightenPassOnAScaledAmountAndKeepAlpha) {
  // Alpha 0.5 is 127.5 of 255 and comes back as 128, because the result lies on whole byte levels.
  const UiColor halfRed{0.5, 1, 0, 0};
  // 200 becomes 78: the lightness drops by 78/255 (red 255 -> 99).
  EXPECT_EQ(ColorExtension::darken(halfRed, 200), (UiColor{byte(128), byte(99), 0, 0}));
  // 75 becomes 29.
  EXPECT_EQ(ColorExtension::lighten(UiColor{1, 0, 0, 0}, 75),
            (UiColor{1, byte(29), byte(29), byte(29)}));
  // An amount far beyond the range stops at black or white.
  const UiColor darkest = ColorExtension::darken(UiColor{1, 1, 1, 1}, 100000);
  EXPECT_EQ(darkest, (UiColor{1, 0, 0, 0}));
  const UiColor lightest = ColorExtension::lighten(UiColor{1, 0.2, 0.4, 0.6}, 100000);
  EXPECT_EQ(lightest, (UiColor{1, 1, 1, 1}));
}

TEST(ColorExtension, GreyAndContrastCompanions) {
  EXPECT_EQ(ColorExtension::monochrome(UiColor{0.5, 1, 0, 0}),
            (UiColor{byte(128), byte(76), byte(76), byte(76)}));
  // The input's alpha of 0.2 is not passed on: the companion is opaque.
  EXPECT_EQ(ColorExtension::mostContrastingBlackOrWhite(UiColor{0.2, 1, 0, 0}),
            (UiColor{1, 1, 1, 1}));
  EXPECT_EQ(ColorExtension::mostContrastingBlackOrWhite(UiColor{1, 1, 1, 0}),
            (UiColor{1, 0, 0, 0}));
}

TEST(ColorExtension, RoundTripThroughRgbQuantisesToBytes) {
  const UiColor c{0.3, 0.1, 0.5, 0.999};
  const RGB rgb = ColorExtension::toRGB(c);
  // Each channel is scaled by 255 and rounded: 0.1 gives 25.5 and so 26, 0.5 gives 128, 0.999
  // gives 254.7 and so 255, and the alpha 0.3 gives 77.
  EXPECT_EQ(rgb, RGB(26, 128, 255, 77));
  const UiColor back = RgbExtension::toColor(rgb);
  EXPECT_EQ(back, (UiColor{byte(77), byte(26), byte(128), byte(255)}));
  // Colour channels are clamped, 300 to 255 and -5 to 0, but the alpha wraps: 384 - 256 = 128.
  EXPECT_EQ(RgbExtension::toColor(RGB(300, -5, 0, 256 + 128)), (UiColor{byte(128), 1, 0, 0}));
}

TEST(UiColorGdk, ConvertsBothWaysWithoutLoss) {
  // GdkRGBA has its alpha last, UiColor first, so four different values would reveal a mix-up.
  const GdkRGBA gdk{0.1, 0.2, 0.3, 0.4};
  const UiColor c = vx::fromGdkRGBA(gdk);
  EXPECT_EQ(c, (UiColor{0.4, 0.1, 0.2, 0.3}));
  const GdkRGBA back = vx::toGdkRGBA(c);
  EXPECT_TRUE(gdk_rgba_equal(&gdk, &back));
}

}  // namespace
