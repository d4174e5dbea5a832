/*
 * Checks the lookup of colour names in the six tables and the text parser that relies on it. The
 * tests first fix the table order and sizes, then compare name2hex and name2table on exact and
 * near-miss names. Further tests show that initialising keeps the lists in place and that another
 * thread gets its own tables. The last one sends names, hex text and channel lists through
 * RGB::fromString.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>

#include "pkg_colors/color_table.hpp"
#include "pkg_colors/rgb.hpp"

namespace vx {
namespace {

TEST(ColorLookup, TablesInLookupOrder) {
  const std::vector<ColorTable*>& tables = aCOLORS();
  // The loop below indexes up to 5, so a wrong size must stop the test here.
  ASSERT_EQ(tables.size(), 6u);
  const ColorTable* expected[] = {&p_named(),       &p_guide_coated(),  &p_guide_uncoated(),
                                  &p_cmyk_coated(), &p_cmyk_uncoated(), &p_ral()};
  const std::size_t sizes[] = {501, 2140, 2140, 2864, 2864, 213};
  std::size_t total = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    // Compares addresses: the list has to point at the very tables the accessors return, in this
    // order.
    EXPECT_EQ(tables[i], expected[i]) << i;
    EXPECT_EQ(tables[i]->colors.size(), sizes[i]) << i;
    // A name repeated within a table would collapse into one key and make the map smaller than the
    // list.
    EXPECT_EQ(tables[i]->name2hex.size(), sizes[i]) << i;
    total += tables[i]->colors.size();
  }
  // 501 + 2 * 2140 + 2 * 2864 + 213 = 10722.
  EXPECT_EQ(total, 10722u);
}

// Case, blanks and zero padding all count in a name. A miss gives empty text from name2hex and
// null from name2table, and the two must agree. "P 1-17 U" and "P 180-1 U" lie just past the last
// row and the last page.
TEST(ColorLookup, Name2HexMatchesExactNames) {
  struct Case {
    const char* name;
    const char* hex;
    const ColorTable* table;
  };
  const Case cases[] = {
      {"red1", "FF0000", &p_named()},
      {"red", "", nullptr},  // only red1 to red4
      {"RAL 9010", "FFFFFE", &p_ral()},
      {"white", "FFFFFF", &p_named()},
      {"RAL 3026", "FE0000", &p_ral()},
      {"RAL 1026", "FFFF01", &p_ral()},
      {"yellow1", "FFFF00", &p_named()},
      {"ral 1000", "", nullptr},
      {"RAL1000", "", nullptr},
      {"gold1", "FFD702", &p_named()},
      {"light", "EEDD82", &p_named()},
      {"gray", "BEBEBE", &p_named()},
      {"grey", "", nullptr},
      {"AliceBlue", "F0F8FF", &p_named()},
      {"aliceblue", "", nullptr},
      {"Yellow 012 C", "FFD700", &p_guide_coated()},
      {"Yellow 012 U", "FFE000", &p_guide_uncoated()},
      {"P 1-1 C", "F8F7F2", &p_cmyk_coated()},
      {"P 179-16 C", "2D2A29", &p_cmyk_coated()},
      {"P 001-01 C", "", nullptr},  // a sort key is no name
      {"p 1-1 c", "", nullptr},
      {"P 1-1 U", "FCFAF1", &p_cmyk_uncoated()},
      {"P 001-01 U", "", nullptr},
      {"P1-1", "", nullptr},
      {"P 1-17 U", "", nullptr},
      {"P 180-1 U", "", nullptr},
      {"0100 C", "", nullptr},
      {"Warm Gray 01 U", "", nullptr},
      {"Warm Gray 1 U", "DBD5CD", &p_guide_uncoated()},
      {" red1", "", nullptr},
      {"#red1", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name2hex(c.name), c.hex);
    EXPECT_EQ(name2table(c.name), c.table);
  }
}

TEST(ColorLookup, ColorsInitLeavesSixUpperCaseHexDigitsEverywhere) {
  colorsInit();
  for (const ColorTable* table : aCOLORS()) {
    for (const ColorEntry& e : table->colors) {
      ASSERT_EQ(e.hex.size(), 6u) << e.name;
      for (char c : e.hex) ASSERT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F')) << e.name;
      // The list and the map hold the hex text separately, so both must end up with the same form.
      // For a name the map lacks, at() throws, which fails the test as well.
      ASSERT_EQ(table->name2hex.at(e.name), e.hex) << e.name;
    }
  }
}

TEST(ColorLookup, TablesKeepTheirListsAndEntries) {
  // Points into the list before colorsInit() runs; if that call rebuilt or reallocated the list,
  // the address would no longer match.
  const ColorEntry* first = &p_ral().colors.front();
  colorsInit();
  EXPECT_EQ(&p_ral().colors.front(), first);
  EXPECT_EQ(&aCOLORS()[5]->colors, &p_ral().colors);
}

TEST(ColorLookup, EachThreadMakesItsOwnTables) {
  const ColorTable* here = &p_named();
  const ColorTable* there = nullptr;
  std::string hex;
  // join() comes before the results are read, so there is no race on them. By then the thread has
  // ended, so its table pointer is compared and not followed.
  std::thread([&] {
    there = &p_named();
    hex = name2hex("AliceBlue");
  }).join();
  EXPECT_NE(here, there);
  EXPECT_EQ(hex, "F0F8FF");
}

TEST(RGBFromString, ReadsNamesHexAndRgbForms) {
  struct Case {
    const char* name;
    const char* text;
    RGB expected;
  };
  // "aliceblue" is no table name, so its last six characters are read as hex: CE is 206, while BL
  // and UE give 0. With "#AliceBlue" the hash is dropped before the lookup and the name is found.
  const Case cases[] = {
      {"transparent", "Transparent", RGB(0, 0, 0, 0)},
      {"TRANSPARENT", "TRANSPARENT", RGB(0, 0, 0, 0)},
      {"empty", "", RGB(0, 0, 0)},
      {"named", "AliceBlue", RGB(240, 248, 255)},
      {"named after hash", "#AliceBlue", RGB(240, 248, 255)},
      {"wrong case read as hex", "aliceblue", RGB(206, 0, 0)},
      {"RAL", "RAL 1000", RGB(190, 189, 127)},
      {"coated guide", "Yellow 012 C", RGB(255, 215, 0)},
      {"uncoated process", "P 1-1 U", RGB(252, 250, 241)},
      {"hex with hash", "#ff0000", RGB(255, 0, 0)},
      {"hex", "ff0000", RGB(255, 0, 0)},
      {"rgb", "rgb(10, 20, 30)", RGB(10, 20, 30)},
      {"rgba ignores alpha", "rgba(10, 20, 30, 0.5)", RGB(10, 20, 30)},
      {"percentages", "rgb(100%, 50%, 0%)", RGB(255, 128, 0)},
      {"out of range stored", "rgb(300,-5,x)", RGB(300, -5, 0)},
      {"two parts", "10,20", RGB(10, 20, 0)},
      {"blanks and sign", "rgb( +7 ,\t8 , 9 )", RGB(7, 8, 9)},
      {"beyond 64 bits", "rgb(99999999999999999999, 1, 2)", RGB(0, 1, 2)},
      {"infinite percentage", "rgb(1e400%, 1, 2)", RGB(0, 1, 2)},
      {"unreadable percentage", "rgb(x%, 1, 2)", RGB(0, 1, 2)},
      {"name inside parentheses", "(red1)", RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RGB rgb = RGB::fromString(c.text);
    EXPECT_EQ(rgb, c.expected) << rgb.toString() << " alpha " << rgb.alpha();
  }
  // The stored channels are (300, -5, 0); printing reads them clamped.
  EXPECT_EQ(RGB::fromString("rgb(300,-5,x)").toString(), "RGB(255, 0, 0)");
  EXPECT_EQ(RGB::fromString("transparent").toHex(), "transparent");
}

}  // namespace
}  // namespace vx
