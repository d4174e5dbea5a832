/*
 * Checks the build texts and tooltip wording as plain strings, through static functions that need
 * no window.
 */
#include <gtest/gtest.h>

#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"

namespace {

TEST(AboutTextsTest, DefaultsAndProvidedTexts) {
  const VXBuildVersion defaults;
  EXPECT_EQ(VXAbout::versionText(defaults), "Build 1970-01-01 - 00:00:00, Revision 0");
  EXPECT_EQ(VXBuildVersionText::lineText(defaults),
            "Build 1970-01-01 - 00:00:00 • Revision 0 • Version 0.0.0");
  EXPECT_EQ(VXAbout::buildYear(defaults.build), "1970");
  // The year comes from the date in the second word; a text without that word falls back to 1970.
  EXPECT_EQ(VXAbout::buildYear("Build 2026-12-17 - 11:00:00"), "2026");
  EXPECT_EQ(VXAbout::buildYear("Build"), "1970") << "no second word";
  EXPECT_EQ(VXAbout::tooltipText("KOVA - pakbonnen", "en"), "About KOVA - pakbonnen");
  EXPECT_EQ(VXAbout::tooltipText("KOVA - pakbonnen", "nl"), "Over KOVA - pakbonnen");
}

}  // namespace
