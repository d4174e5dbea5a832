/*
 * Checks the dropdown's geometry and filter rules with plain numbers and strings, without opening
 * a window.
 */
#include "pkg_widgets/dropdown_selection_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DropdownSelectionLayout;

TEST(DropdownSelectionLayoutTest, ListHeightIsCappedByTheWindow) {
  EXPECT_EQ(listHeight(800, 600, 224.0, std::nullopt), 224) << "landscape cap 480";
  EXPECT_DOUBLE_EQ(listHeight(800, 250, 224.0, 30.0), 200) << "0.8 H in landscape";
  // The cap here is 0.7 of the height, 0.7 * 300 = 210, below the measured 224.
  EXPECT_DOUBLE_EQ(listHeight(300, 300, 224.0, std::nullopt), 210) << "square is not landscape";
  EXPECT_EQ(listHeight(800, 600, std::nullopt, std::nullopt), 0) << "nothing measured yet";
  EXPECT_EQ(listHeight(800, 600, std::nullopt, 96.0), 96);
}

TEST(DropdownSelectionLayoutTest, MenuSitsUnderTheFieldAndStaysInside) {
  struct Case {
    const char* name;
    Rect field;
    bool rtl;
    Point expected;
  };
  // The overlay is 800 by 600 and the menu 300 by 224. Near the right, x is 580 + 200 - 300 = 480.
  // In the tie the field's centre is 400, exactly half the width. Near the bottom, 540 + 224 would
  // pass 600, so y becomes 600 - 224 = 376.
  const std::vector<Case> cases = {
      {"near the left: left edges aligned", {10, 50, 200, 40}, false, {10, 90}},
      {"near the right: right edges aligned", {580, 50, 200, 40}, false, {480, 90}},
      {"tie follows the reading direction", {300, 50, 200, 40}, true, {200, 90}},
      {"near the bottom: moved up to end at the bottom", {10, 500, 200, 40}, false, {10, 376}},
      {"wider than the room: never left of the overlay", {0, 0, 50, 10}, false, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(menuPosition(c.field, 800, 600, 300, 224, c.rtl), c.expected);
  }
}

TEST(DropdownSelectionLayoutTest, FilterIgnoresCaseAndKeepsOrder) {
  const std::vector<std::string> sheets = {"Sheet1", "Verdeling", "sheet2"};
  // The filter takes a function that gives an item's text; here the item is its own text.
  auto self = [](const std::string& s) { return s; };
  EXPECT_EQ(filterItems(sheets, "", self), sheets);
  EXPECT_EQ(filterItems(sheets, "SHEET", self), (std::vector<std::string>{"Sheet1", "sheet2"}));
  EXPECT_TRUE(filterItems(sheets, "x", self).empty());
}

}  // namespace
