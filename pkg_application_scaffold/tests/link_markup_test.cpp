/*
 * Checks, without opening a window, how message text becomes link markup and which colour the app
 * bar divider picks for light and dark themes.
 */
#include "../src/link_markup.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "pkg_application_scaffold/vx_app_bar_actions_divider.hpp"
#include "pkg_core_ui/color_extension.hpp"

namespace {

// A full stop after an address stays outside the link, and a missing scheme is added to the target
// but not to the visible text. An ampersand is escaped in both places.
TEST(LinkMarkupTest, AddressesBecomeLinksAndTheRestIsEscaped) {
  struct Case {
    const char* name;
    const char* text;
    const char* markup;
  };
  const std::vector<Case> cases = {
      {"plain", "Start failed <x> & more", "Start failed &lt;x&gt; &amp; more"},
      {"web address before a full stop", "See https://example.org/help.",
       "See <a href=\"https://example.org/help\">https://example.org/help</a>."},
      {"www without a scheme", "Go to www.example.org now",
       "Go to <a href=\"https://www.example.org\">www.example.org</a> now"},
      {"mail", "Mail ops@example.org",
       "Mail <a href=\"mailto:ops@example.org\">ops@example.org</a>"},
      {"query with an ampersand", "http://h/a?b=1&c=2",
       "<a href=\"http://h/a?b=1&amp;c=2\">http://h/a?b=1&amp;c=2</a>"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as all cases share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linkMarkup(c.text), c.markup);
  }
}

// Light themes keep the given colour, or the default when the theme has none. Dark themes replace
// it by black or white: 424242 gives white.
TEST(AppBarActionsDividerTest, DarkThemesUseTheContrastingBlackOrWhite) {
  const vx::UiColor white = ColorExtension::fromHex("FFFFFFFF");
  const vx::UiColor lightLine = ColorExtension::darken(white, 200);
  EXPECT_EQ(VXAppBarActionsDivider::lineColor(lightLine, false), lightLine);
  EXPECT_EQ(VXAppBarActionsDivider::lineColor(ColorExtension::fromHex("FF424242"), true), white);
  EXPECT_EQ(VXAppBarActionsDivider::lineColor(lightLine, true), ColorExtension::fromHex("FF000000"))
      << "a light line contrasts with black";
  EXPECT_EQ(VXAppBarActionsDivider::lineColor(std::nullopt, false),
            ColorExtension::fromHex("64BDBDBD"));
}

}  // namespace
