/*
 * Checks the theme package from the colours handed to BaseTheme through to the generated CSS text.
 * The first tests build a theme from a fixed palette with varying options and compare its light
 * and dark data; later ones cover the blending of extensions, the model's starting state, the
 * ready-made themes' own deviations and the style sheet. Colours are compared as packed ARGB
 * integers, so a failure shows the exact channel values.
 */
#include "pkg_themes/base_theme.hpp"

#include <gtest/gtest.h>

#include "pkg_core_ui/color_extension.hpp"
#include "pkg_themes/argb.hpp"
#include "pkg_themes/theme_css.hpp"
#include "pkg_themes/themes/theme_brant_media_manager.hpp"
#include "pkg_themes/themes/theme_kova.hpp"
#include "pkg_themes/themes/theme_orrin.hpp"
#include "pkg_themes/themes/theme_smidsvelt.hpp"
#include "pkg_themes/vx_theme_model.hpp"

using vx::argb;
using vx::toArgb;

namespace {

const vx::UiColor kWhite = argb(0xFFFFFFFF);
const vx::UiColor kBlue = argb(0xFF005CB2);

// Builds a theme from the fixed test palette, so that a test spells out only the options it is
// about.
vx::BaseTheme brand(vx::BaseThemeOptions options = {}) {
  return vx::BaseTheme(argb(0xFFED2E1C), kBlue, argb(0xFF00ADF0), argb(0xFFCCF1FF),
                       std::move(options));
}

}  // namespace

TEST(BaseThemeTest, DarkThemeShowsBrandColoursAsGreysWithTheirContrast) {
  const vx::BaseTheme theme = brand();
  const vx::ThemeData& light = theme.light();
  const vx::ThemeData& dark = theme.dark();
  EXPECT_TRUE(vx::VXThemeDataExtension::isLight(light));
  EXPECT_FALSE(vx::VXThemeDataExtension::isLight(dark));

  EXPECT_EQ(toArgb(light.primaryColor), 0xFF005CB2u);
  // The expected grey fits the usual luma weights 0.299, 0.587 and 0.114: for 005CB2 that is 92 *
  // 0.587 + 178 * 0.114 = 74.3, so 74 or 0x4A in each channel.
  EXPECT_EQ(toArgb(dark.primaryColor), 0xFF4A4A4Au);
  EXPECT_EQ(toArgb(dark.colorScheme.onPrimary), 0xFFFFFFFFu);
  // This grey comes from the palette's first colour, ED2E1C: 70.9 + 27.0 + 3.2 = 101, or 0x65.
  EXPECT_EQ(toArgb(*dark.floatingActionButtonTheme.backgroundColor), 0xFF656565u)
      << "the accent becomes grey too";
  EXPECT_EQ(toArgb(dark.scaffoldBackgroundColor), 0xFF000000u);
  EXPECT_EQ(toArgb(light.scaffoldBackgroundColor), 0xFFFFFFFFu);
  EXPECT_EQ(toArgb(*dark.appBarTheme.backgroundColor), 0xFF4A4A4Au);
  EXPECT_EQ(toArgb(*dark.appBarTheme.foregroundColor), 0xFFFFFFFFu);
  EXPECT_EQ(toArgb(*dark.filledButtonStyle->foregroundColor.all), 0xFFFFFFFFu);

  auto dialog = dark.extension<vx::VXDialogThemeExtension>();
  // Stops the test here when the extension is missing, since the next lines dereference it.
  ASSERT_NE(dialog, nullptr);
  // The dark value equals the primary's grey, whereas the light value below is the palette's third
  // colour; that one would turn into a lighter grey, 0x81.
  EXPECT_EQ(toArgb(*dialog->color1), 0xFF4A4A4Au);
  EXPECT_EQ(toArgb(*light.extension<vx::VXDialogThemeExtension>()->color1), 0xFF00ADF0u);
}

TEST(BaseThemeTest, RestylesTheComponentThemes) {
  const vx::ThemeData& t = brand().light();
  EXPECT_EQ(t.textTheme.bodyLarge.fontSize, 16);
  EXPECT_EQ(t.textTheme.titleSmall.fontSize, 12);
  EXPECT_EQ(t.textTheme.titleMedium.fontWeight, 500);
  EXPECT_EQ(t.appBarTheme.toolbarHeight, 56);
  EXPECT_EQ(t.appBarTheme.centerTitle, false);
  // The high byte is alpha: 0x19 is 25 of 255, about 10 percent white while pressed, against 0x0F,
  // about 6 percent, otherwise.
  EXPECT_EQ(toArgb(*t.filledButtonStyle->overlayColor.pressed), 0x19FFFFFFu);
  EXPECT_EQ(toArgb(*t.filledButtonStyle->overlayColor.all), 0x0FFFFFFFu);
  ASSERT_TRUE(t.filledButtonStyle->shape);
  EXPECT_EQ(t.filledButtonStyle->shape->radius, 5);
  EXPECT_EQ(toArgb(*t.tooltipTheme.decoration->color), 0xFF009688u);
  EXPECT_EQ(toArgb(*t.tooltipTheme.textStyle->color), 0xFFFFFFFFu);
  EXPECT_EQ(toArgb(*t.dividerColor), toArgb(ColorExtension::darken(kWhite, 200)));
}

TEST(BaseThemeTest, DefaultExtensionsOnlyWhereTheThemeGivesNone) {
  // A button extension normally comes from the defaults, a drawer menu extension does not; using
  // one of each shows both the replacing of a default and the absence of one.
  auto own = std::make_shared<vx::VXButtonThemeExtension>();
  own->minHeight = 37.5;
  auto lightOnly = std::make_shared<vx::VXDrawerMenuThemeExtension>();
  const vx::BaseTheme theme = brand({.appBar = {},
                                     .onAppBar = {},
                                     .extensions = {own},
                                     .extensionsLight = {lightOnly},
                                     .extensionsDark = {},
                                     .withDefaultButtonShapes = false});
  for (const vx::ThemeData* t : {&theme.light(), &theme.dark()}) {
    int buttons = 0;
    // Each comparison adds 0 or 1 to the count. Looking up the extension alone would not reveal a
    // default left in the list beside the theme's own, which would make the count 2.
    for (const auto& e : t->extensions) buttons += typeid(*e) == typeid(vx::VXButtonThemeExtension);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(t->extension<vx::VXButtonThemeExtension>()->minHeight, 37.5);
    // A type the theme did not supply still gets its default.
    EXPECT_NE(t->extension<vx::VXDialogThemeExtension>(), nullptr);
  }
  EXPECT_NE(theme.light().extension<vx::VXDrawerMenuThemeExtension>(), nullptr);
  // The light-only extension must not leak into the dark data, and no default fills the gap.
  EXPECT_EQ(theme.dark().extension<vx::VXDrawerMenuThemeExtension>(), nullptr);

  auto defaults = brand().light().extension<vx::VXButtonThemeExtension>();
  EXPECT_EQ(defaults->minWidth, 50);
  EXPECT_EQ(defaults->minHeight, 50);
  EXPECT_EQ(defaults->gap, 5);
  // Unset is a state of its own here, distinct from false.
  EXPECT_FALSE(defaults->showIconBesideLabel.has_value());
}

TEST(BaseThemeTest, AppBarColourIsNeverMadeGreyAndDefaultShapesKeepColours) {
  const vx::BaseTheme theme = brand({.appBar = kBlue,
                                     .onAppBar = kWhite,
                                     .extensions = {},
                                     .extensionsLight = {},
                                     .extensionsDark = {},
                                     .withDefaultButtonShapes = true});
  EXPECT_EQ(toArgb(*theme.light().appBarTheme.backgroundColor), 0xFF005CB2u);
  // An app bar colour given explicitly stays blue in the dark theme, unlike the one derived from
  // the primary, which the first test expects as 4A4A4A.
  EXPECT_EQ(toArgb(*theme.dark().appBarTheme.backgroundColor), 0xFF005CB2u);
  EXPECT_EQ(toArgb(*theme.light().appBarTheme.foregroundColor), 0xFFFFFFFFu);
  EXPECT_EQ(toArgb(*theme.dark().appBarTheme.foregroundColor), 0xFFFFFFFFu);
  // With the default shapes kept, the radius and padding are left out, but the fill colour below
  // is still set.
  EXPECT_FALSE(theme.light().filledButtonStyle->shape.has_value());
  EXPECT_FALSE(theme.light().outlinedButtonStyle->shape.has_value());
  EXPECT_EQ(toArgb(*theme.light().filledButtonStyle->backgroundColor.all), 0xFF005CB2u);
  EXPECT_EQ(theme.light().filledButtonStyle->padding, vx::EdgeInsets{});
}

TEST(ThemeExtensionTest, LerpInterpolatesValuesAndTakesTheOtherFlags) {
  auto a = std::make_shared<vx::VXButtonThemeExtension>();
  a->minWidth = 10, a->gap = 4, a->flag1 = true;
  auto b = std::make_shared<vx::VXButtonThemeExtension>();
  b->minWidth = 30, b->flag1 = false, b->showIconBesideLabel = true;
  auto mid = std::dynamic_pointer_cast<const vx::VXButtonThemeExtension>(a->lerp(b, 0.5));
  // 10 + (30 - 10) * 0.5 = 20.
  EXPECT_EQ(mid->minWidth, 20);
  EXPECT_EQ(mid->gap, 2) << "an absent end counts as 0";
  auto start = std::dynamic_pointer_cast<const vx::VXButtonThemeExtension>(a->lerp(b, 0));
  EXPECT_EQ(start->flag1, false) << "flags come from the other extension even at t = 0";
  EXPECT_EQ(start->showIconBesideLabel, true);

  auto other = std::make_shared<vx::VXDesktopThemeExtension>();
  // The other extension is of a different class, so the result is a copy of `a` and the 0.7 has no
  // effect.
  auto same = std::dynamic_pointer_cast<const vx::VXButtonThemeExtension>(a->lerp(other, 0.7));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->minWidth, 10);

  auto c = std::make_shared<vx::VXApplicationScaffoldThemeExtension>();
  c->color1 = argb(0xFF000000);
  auto d = std::make_shared<vx::VXApplicationScaffoldThemeExtension>();
  d->color1 = argb(0xFFFFFFFF);
  auto grey =
      std::dynamic_pointer_cast<const vx::VXApplicationScaffoldThemeExtension>(c->lerp(d, 0.5));
  // Halfway from 0 to 255 is 127.5, which is expected to round up to 128, or 0x80.
  EXPECT_EQ(toArgb(*grey->color1), 0xFF808080u);
  // A colour missing at both ends stays missing instead of becoming black or transparent.
  EXPECT_FALSE(grey->color2.has_value());
}

TEST(VXThemeModelTest, ShowsBrantMoorvatAndHoldsEveryTheme) {
  vx::VXThemeModel model;
  EXPECT_EQ(model.themes().size(), 8u);
  // Nothing has been selected yet, so this is the model's starting theme; the colours below
  // therefore belong to it and not to the first entry in the list.
  EXPECT_EQ(model.current(), vx::VXTheme::BrantMoorvat);
  EXPECT_EQ(vx::toString(model.current()), "VXTheme.BrantMoorvat");
  EXPECT_EQ(model.themes().front().first, vx::VXTheme::Default);
  EXPECT_EQ(toArgb(model.light().primaryColor), 0xFF005CB2u);
  EXPECT_EQ(toArgb(model.dark().primaryColor), 0xFF4A4A4Au);
  EXPECT_EQ(toArgb(*model.light().appBarTheme.backgroundColor), 0xFF005CB2u);
  EXPECT_EQ(toArgb(*model.light().appBarTheme.foregroundColor), 0xFFFFFFFFu);
  EXPECT_EQ(toArgb(*model.dark().appBarTheme.backgroundColor), 0xFF4A4A4Au);
}

TEST(ColourThemesTest, OwnRestylingsAndExtensionLists) {
  const auto& kova = vx::ThemeKova::instance().light();
  // Compared with the theme's own primary instead of a literal, so the check holds when the
  // palette changes.
  EXPECT_EQ(*kova.floatingActionButtonTheme.backgroundColor, kova.primaryColor);

  const auto& smids = vx::ThemeSmidsvelt::instance();
  // The drawer and button extensions must be present in both variants, not just the light one.
  for (const vx::ThemeData* t : {&smids.light(), &smids.dark()}) {
    auto drawer = t->extension<vx::VXDrawerMenuThemeExtension>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(drawer->color2.has_value());
    EXPECT_EQ(t->extension<vx::VXButtonThemeExtension>()->minHeight, 37.5);
  }
  EXPECT_EQ(toArgb(*smids.light().appBarTheme.backgroundColor), 0xFFF7F7F7u);
  EXPECT_EQ(toArgb(*smids.light().appBarTheme.foregroundColor), 0xFF1A255Eu);
  EXPECT_EQ(toArgb(*smids.dark().appBarTheme.foregroundColor), 0xFF000000u);
  EXPECT_EQ(toArgb(*smids.dark().iconTheme.color), 0xFFC0C0C0u);

  const auto& orrin = vx::ThemeOrrin::instance();
  EXPECT_EQ(toArgb(*orrin.light().appBarTheme.foregroundColor), 0xFF1E358Cu);
  // This theme leaves the height unset, where the plain base theme sets 56.
  EXPECT_FALSE(orrin.light().appBarTheme.toolbarHeight.has_value());

  const auto& bmm = vx::ThemeBrantMediaManager::instance();
  auto scaffold = bmm.light().extension<vx::VXApplicationScaffoldThemeExtension>();
  EXPECT_EQ(toArgb(*scaffold->color1), 0xFFF0EFF0u);
  // The bar keeps its blue in the dark variant, unlike the starting theme's bar, which turns grey.
  EXPECT_EQ(toArgb(*bmm.dark().appBarTheme.backgroundColor), 0xFF005CB2u);
}

TEST(ThemeCssTest, SheetCarriesTheThemeColours) {
  vx::VXThemeModel model;
  const std::string light = vx::ThemeCss::generate(model.light());
  const std::string dark = vx::ThemeCss::generate(model.dark());
  EXPECT_NE(
      light.find("button.vx-filled-button { background-image: none; box-shadow: none; "
                 "text-shadow: none; transition: none; background-color: #005CB2; color: #FFFFFF;"),
      std::string::npos)
      << light;
  // Not tied to a selector: any rule with this pair of colours satisfies it.
  EXPECT_NE(dark.find("background-color: #4A4A4A; color: #FFFFFF;"), std::string::npos);
  EXPECT_NE(light.find("button.vx-filled-button:disabled { background-color: #005CB2;"),
            std::string::npos)
      << "the fill stays while disabled";
}
