/*
 * Checks how colour texts are parsed and what the resulting colours send to PDFlib. parseColor
 * takes a text, an opacity and a tint and picks an RGB, a CMYK or a spot colour from the form of
 * the text; a text that fits neither of the first two forms becomes a spot colour's name. A colour
 * then either sets itself on the library through a controller or writes itself as an option text.
 * A spot colour also depends on the handles kept in the controller's dictData, so the order of
 * calls matters there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pkg_pdflib/generator/mixins/color_parser_mixin.hpp>
#include <pkg_pdflib/vo/spot_color.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using gen::CmykColor;
using gen::ColorParserMixin;
using gen::RgbColor;
using gen::SpotColor;

namespace {

// One text with the opacity passed in (alpha) and the values expected back. a differs from alpha
// where the text carries an opacity of its own.
struct RgbCase {
  const char* text;
  double alpha;  // given
  double a, r, g, b;
};

TEST(PlayerColorTest, ReadsRgbForms) {
  // Eight hex digits start with the opacity: "#80FF0000" gives 128/255 = 0.501961 and the passed
  // 0.5 is ignored. Shorter texts are read from the right, so "#F00" is green 15/255 = 0.058824.
  // Components are not clamped: 300 gives 300/255 = 1.176471.
  const RgbCase cases[] = {
      {"#FF0000", 0.5, 0.5, 1.0, 0.0, 0.0},
      {"#80FF0000", 0.5, 0.501961, 1.0, 0.0, 0.0},
      {"#GG0000", 1, 1, 0.003922, 0.0, 0.0},
      {"#F00", 0.3, 0.3, 0.0, 0.058824, 0.0},
      {"#FF", 0.3, 0.3, 0.0, 0.0, 1.0},
      {"#", 0.3, 0.3, 0.0, 0.0, 0.0},
      {"#1FF0000", 0.3, 0.003922, 1.0, 0.0, 0.0},
      {"rgb(255, 128, 0)", 0.7, 0.7, 1.0, 0.501961, 0.0},
      {"rgb 255 128 0", 0.7, 0.7, 1.0, 0.501961, 0.0},
      {"rgba(0, 0, 255, 0.25)", 0.7, 0.25, 0.0, 0.0, 1.0},
      {"argb(0.5, 255, 0, 0)", 0.7, 0.5, 1.0, 0.0, 0.0},
      {"argb(x, 255, 0, 0)", 0.7, 1.0, 1.0, 0.0, 0.0},
      {"rgb(12.5, 0, 0)", 1, 1, 0.0, 0.0, 0.0},
      {"rgb(0x10, 0, 0)", 1, 1, 0.062745, 0.0, 0.0},
      {"rgb(300, 0, 0)", 1, 1, 1.176471, 0.0, 0.0},
      {"rgb(0, 0, 0)", 0.1234567, 0.123457, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    auto color = ColorParserMixin::parseColor(c.text, c.alpha, 1);
    auto* rgb = dynamic_cast<RgbColor*>(color.get());
    // The cast gives null for another kind of colour, so the test must stop here before rgb is
    // used.
    ASSERT_NE(rgb, nullptr) << c.text;
    // This comparison allows a few rounding steps of a double, so it holds just because the parser
    // rounds to six decimals: 128/255 is 0.50196078..., not 0.501961.
    EXPECT_DOUBLE_EQ(rgb->alpha(), c.a) << c.text;
    EXPECT_DOUBLE_EQ(rgb->r, c.r) << c.text;
    EXPECT_DOUBLE_EQ(rgb->g, c.g) << c.text;
    EXPECT_DOUBLE_EQ(rgb->b, c.b) << c.text;
  }
}

TEST(PlayerColorTest, OtherTextsAreCmykOrSpotColours) {
  auto cmyk = ColorParserMixin::parseColor("cmyk(0, 100, 1, 0)", 1, 1);
  ASSERT_NE(dynamic_cast<CmykColor*>(cmyk.get()), nullptr);
  // CMYK components are kept as written; 100 is neither scaled down nor limited to 1.
  EXPECT_DOUBLE_EQ(dynamic_cast<CmykColor&>(*cmyk).m, 100.0);
  // Near misses are names, not errors: upper-case RGB, rgba without its fourth value, cmyk with
  // two values. The name keeps the text exactly, including the trailing blank of "Gold ".
  for (const char* text : {"RGB(255,0,0)", "rgba(0, 0, 255)", "cmyk(1, 2)", "", "Gold "}) {
    auto color = ColorParserMixin::parseColor(text, 0.1234567, 0.5);
    auto* spot = dynamic_cast<SpotColor*>(color.get());
    ASSERT_NE(spot, nullptr) << text;
    EXPECT_EQ(spot->name, text);
    // Compared exactly: a spot colour keeps the opacity unrounded, while RGB turns the same number
    // into 0.123457.
    EXPECT_EQ(spot->alpha(), 0.1234567);
  }
  // Called directly, the single parsers have no spot colour to fall back on and throw.
  EXPECT_THROW(gen::RgbColorParserMixin::parseRgb("cmyk(0,0,0,0)", 1, 1), vx::ArgumentError);
  EXPECT_THROW(gen::CmykColorParserMixin::parseCmyk("cmyk(0,0,0)", 1, 1), vx::RangeError);
}

TEST(PlayerColorTest, ColoursSetPdflibAndWriteOptionTexts) {
  PlayerFixture f;
  auto c = f.controller(std::make_shared<tok::Pdflib>(pdflib::TokenList{}, 10));
  f.fake.answer("PDF_makespotcolor", "9");
  auto red = ColorParserMixin::parseColor("#FF0000", 0.5, 1);
  auto cmyk = ColorParserMixin::parseColor("cmyk(0, 1, 1, 0)", 1, 1);
  auto gold = ColorParserMixin::parseColor("Gold", 1, 0.5);
  EXPECT_EQ(red->toPdflibColor(*c), "{rgb 1.0 0.0 0.0}");
  EXPECT_EQ(cmyk->toPdflibColor(*c), "{cmyk 0.0 1.0 1.0 0.0}");
  // Without a known handle the option text refers to the spot colour by name; 0.5 is its tint.
  EXPECT_EQ(gold->toPdflibColor(*c), "{spotname {Gold} 0.5}");
  red->setColor(*c, "fill");
  cmyk->setColor(*c, "stroke");
  // Setting the colour twice makes the spot colour twice, since setColor does not store the handle
  // 9 it gets.
  gold->setColor(*c, "fill");
  gold->setColor(*c, "fill");
  // From here a handle is on record, so the next calls use 2 and PDF_makespotcolor is not called
  // again.
  c->dictData.spotColorHandles.set("Gold", 2);
  gold->setColor(*c, "stroke");
  EXPECT_EQ(gold->toPdflibColor(*c), "{spot 2 0.5}");
  EXPECT_THAT(f.calls(),
              testing::ElementsAre("PDF_setcolor(h, \"fill\", \"rgb\", 1, 0, 0, 0)",
                                   "PDF_setcolor(h, \"stroke\", \"cmyk\", 0, 1, 1, 0)",
                                   "PDF_makespotcolor(h, \"Gold\", 0)",
                                   "PDF_setcolor(h, \"fill\", \"spot\", 9, 0.5, 0, 0)",
                                   "PDF_makespotcolor(h, \"Gold\", 0)",
                                   "PDF_setcolor(h, \"fill\", \"spot\", 9, 0.5, 0, 0)",
                                   "PDF_setcolor(h, \"stroke\", \"spot\", 2, 0.5, 0, 0)"));
  EXPECT_EQ(red->toString(), "RgbColor(alpha=0.5, tint=1.0, r=1.0, g=0.0, b=0.0)");
}

}  // namespace
