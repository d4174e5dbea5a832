/*
 * Tests the arithmetic behind the moving widgets without a window or a timer. Blinking colours,
 * the spinner's angle and the easing curve are functions of the time or progress passed in, so
 * chosen moments can be checked directly. The scroll-to-top prompt is different: it remembers
 * earlier offsets, so the order of the calls is part of each check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pkg_themes/argb.hpp"
#include "pkg_widgets/blink_text.hpp"
#include "pkg_widgets/vx_scroll_container.hpp"
#include "pkg_widgets/vx_scroll_to_top_prompt.hpp"
#include "pkg_widgets/vx_spinner.hpp"

TEST(BlinkTextTest, SwingsBetweenTheColoursOncePerSecond) {
  const vx::UiColor grey = vx::argb(0xFF9E9E9E), red = vx::argb(0xFFED2E1C);
  // One pass takes 500 ms: even multiples of it show the first colour, odd ones the second.
  struct Case {
    double ms;
    vx::UiColor expected;
  } cases[] = {{0, grey}, {500, red}, {1000, grey}, {1500, red}, {10000, grey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(vx::toArgb(BlinkText::colorAt(grey, red, c.ms)), vx::toArgb(c.expected));
  }
  const vx::UiColor half = BlinkText::colorAt(grey, red, 250);
  EXPECT_NEAR(half.red, (grey.red + red.red) / 2, 1e-9) << "linear";
}

TEST(BlinkTextTest, CountLimitStopsHalfASecondAfterTheLastForwardPass) {
  const vx::UiColor black = vx::argb(0xFF000000), white = vx::argb(0xFFFFFFFF);
  // Two forward passes end at 1500 ms; the controller stops at 2000 ms, back at the begin.
  EXPECT_EQ(vx::toArgb(BlinkText::colorAt(black, white, 1500, 2)), 0xFFFFFFFFu);
  EXPECT_EQ(vx::toArgb(BlinkText::colorAt(black, white, 2500, 2)), 0xFF000000u);
  EXPECT_EQ(vx::toArgb(BlinkText::colorAt(black, white, 3000, 2)), 0xFF000000u);
  // A count of 0 means no limit: 2500 ms is the fifth pass end, an odd one, hence white.
  EXPECT_EQ(vx::toArgb(BlinkText::colorAt(black, white, 2500, 0)), 0xFFFFFFFFu) << "no limit";
}

TEST(VXSpinnerTest, TurnsEvenlyWithoutPause) {
  EXPECT_DOUBLE_EQ(VXSpinner::angleAt(0, 3600), 0);
  EXPECT_DOUBLE_EQ(VXSpinner::angleAt(900, 3600), M_PI / 2);
  EXPECT_DOUBLE_EQ(VXSpinner::angleAt(1800, 3600), M_PI);
  // A turn and a quarter, 4500 ms, gives the same angle as 900 ms: the angle starts again at each
  // full turn.
  EXPECT_NEAR(VXSpinner::angleAt(3600 + 900, 3600), M_PI / 2, 1e-12);
}

TEST(VXScrollToTopPromptTest, ShowsOnAWayBackUpAndHidesNearTheTop) {
  VXScrollToTopPrompt prompt;
  for (double y : {100.0, 400.0, 800.0, 1200.0}) EXPECT_FALSE(prompt.onOffset(y));
  EXPECT_FALSE(prompt.onOffset(1100)) << "only 100 back up";
  // Now 300 above the deepest point of 1200, where the step before was only 100 above it.
  EXPECT_TRUE(prompt.onOffset(900));
  EXPECT_TRUE(prompt.onOffset(1000)) << "100 down keeps it";
  EXPECT_FALSE(prompt.onOffset(1250)) << "more than 200 down hides it";
  EXPECT_TRUE(prompt.onOffset(700));
  EXPECT_FALSE(prompt.onOffset(150)) << "near the top";

  VXScrollToTopPrompt shallow;
  // The way back from 450 to 100 is 350 long, yet the prompt stays hidden because 100 is too near
  // the top.
  for (double y : {200.0, 450.0, 100.0}) EXPECT_FALSE(shallow.onOffset(y));
}

TEST(VXScrollContainerTest, StandardEasingCurve) {
  EXPECT_NEAR(VXScrollContainer::ease(0), 0, 1e-9);
  EXPECT_NEAR(VXScrollContainer::ease(1), 1, 1e-9);
  // A straight line would give 0.5 at the halfway point.
  EXPECT_GT(VXScrollContainer::ease(0.5), 0.75) << "fast start, slow end";
}
