/*
 * Fixes the content and order of the six colour tables. Sample rows tie a position to a name, sort
 * key and hex value, and sweeps over whole tables check order and uniqueness. The last group
 * treats the uncoated process table as 179 pages of 16 rows and measures luma, spread and hue, so
 * an entry with a wrong value can show up as a break in the pattern even where no sample row names
 * it. Changing table data therefore means checking the counts and page lists here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "pkg_colors/color_table.hpp"

namespace vx {
namespace {

// One expected entry. The position is the index in the table's list, so a row checks order as well
// as content.
struct Row {
  const ColorTable* table;
  std::size_t position;
  const char* name;
  const char* sortKey;
  const char* hex;  // nullptr: not fixed
};

void expectRows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A failure here returns from this helper alone, skipping the remaining rows; the calling test
    // goes on.
    ASSERT_LT(r.position, r.table->colors.size());
    const ColorEntry& e = r.table->colors[r.position];
    EXPECT_EQ(e.name, r.name);
    EXPECT_EQ(e.sortKey, r.sortKey);
    if (r.hex) {
      EXPECT_EQ(e.hex, r.hex);
    }
  }
}

std::string lower(std::string text) {
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ColorTables, EveryTableIsInSortKeyOrderIgnoringCase) {
  for (const ColorTable* table : aCOLORS()) {
    const auto& list = table->colors;
    for (std::size_t i = 1; i < list.size(); ++i) {
      // Strictly less, so two keys that differ just in case would fail too. The next line repeats
      // the check with plain lower-cased text, which ties compareBySortKey to that order.
      ASSERT_LT(compareBySortKey(list[i - 1], list[i]), 0) << list[i - 1].sortKey;
      ASSERT_LT(lower(list[i - 1].sortKey), lower(list[i].sortKey));
    }
  }
}

TEST(ColorTables, NamesSortKeysAndHexValuesAreUniqueAcrossAllSix) {
  // The sets are shared by all six tables, so a clash between two tables is caught as well as one
  // within a table.
  std::set<std::string> names, keys, hexes;
  for (const ColorTable* table : aCOLORS()) {
    for (const ColorEntry& e : table->colors) {
      // insert().second is false when the value is already present. Names and keys are lowered
      // first, so "Gray" and "gray" would clash.
      EXPECT_TRUE(names.insert(lower(e.name)).second) << e.name;
      EXPECT_TRUE(keys.insert(lower(e.sortKey)).second) << e.sortKey;
      EXPECT_TRUE(hexes.insert(e.hex).second) << e.hex << " of " << e.name;
    }
  }
  EXPECT_EQ(names.size(), 10722u);
  EXPECT_EQ(hexes.size(), 10722u);
}

TEST(ColorTables, NamedAndRal) {
  const ColorTable* named = &p_named();
  const ColorTable* ral = &p_ral();
  expectRows({
      {named, 0, "AliceBlue", "AliceBlue", "F0F8FF"},
      {named, 500, "YellowGreen", "YellowGreen", "9ACD32"},
      {ral, 0, "RAL 1000", "RAL 1000", "BEBD7F"},
      {ral, 212, "RAL 9023", "RAL 9023", "828283"},
  });
  // gray, gray1, gray10 ... gray19, gray2, gray20: character order of the lower-cased names.
  const auto& list = named->colors;
  const auto gray =
      std::find_if(list.begin(), list.end(), [](const ColorEntry& e) { return e.name == "gray"; });
  // Must stop here if the name is missing, since gray[i] below reads onward from this iterator.
  ASSERT_NE(gray, list.end());
  const char* run[] = {"gray", "gray1", "gray10", "gray11"};
  // Indexing the iterator reads the entries that follow "gray" in the list.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(gray[i].name, run[i]);
  const auto gray19 = std::find_if(list.begin(), list.end(),
                                   [](const ColorEntry& e) { return e.name == "gray19"; });
  // "gray19" comes before "gray2" because 1 sorts before 2 at the first differing character, and
  // "gray2" comes before "gray20" as its prefix.
  EXPECT_EQ(gray19[1].name, "gray2");
  EXPECT_EQ(gray19[2].name, "gray20");
}

// Page p, row r normally sits at (p - 1) * 16 + (r - 1): "P 179-16 C" is at 178 * 16 + 15 = 2863.
// This works because keys pad the page to three digits and the row to two, which makes text order
// match number order.
TEST(ColorTables, CoatedProcessTable) {
  const ColorTable* t = &p_cmyk_coated();
  // Page 98 keeps its rows 1 to 9 unpadded, so its rows run 1, 10 ... 16, 2 ... 9.
  const std::size_t p98 = 97 * 16;
  expectRows({
      {t, 0, "P 1-1 C", "P 001-01 C", "F8F7F2"},
      {t, 7, "P 1-8 C", "P 001-08 C", "FFE700"},
      {t, 64 * 16, "P 65-1 C", "P 065-01 C", "F2DAD9"},
      {t, p98, "P 98-1 C", "P 098-1 C", "A198B4"},
      {t, p98 + 1, "P 98-10 C", "P 098-10 C", "8A809F"},
      {t, p98 + 7, "P 98-16 C", "P 098-16 C", nullptr},
      {t, p98 + 8, "P 98-2 C", "P 098-2 C", nullptr},
      {t, p98 + 15, "P 98-9 C", "P 098-9 C", "968EAB"},
      {t, p98 + 16, "P 99-1 C", "P 099-01 C", nullptr},
      {t, 99 * 16, "P 100-1 C", "P 100-01 C", "E1E0E9"},
      {t, 171 * 16 + 14, "P 172-15 C", "P 172-15 C", "4D4D4D"},
      {t, 178 * 16 + 9, "P 179-10 C", "P 179-10 C", "747576"},
      {t, 2863, "P 179-16 C", "P 179-16 C", "2D2A29"},
  });
}

TEST(ColorTables, UncoatedProcessTableKeepsPageAndRowOrder) {
  const ColorTable* t = &p_cmyk_uncoated();
  expectRows({
      {t, 0, "P 1-1 U", "P 001-01 U", "FCFAF1"},
      {t, 7, "P 1-8 U", "P 001-08 U", "FFEA2E"},
      {t, 8 * 16 + 15, "P 9-16 U", "P 009-16 U", nullptr},
      {t, 9 * 16, "P 10-1 U", "P 010-01 U", nullptr},
      {t, 12 * 16, "P 13-1 U", "P 013-01 U", "DCD2BB"},
      {t, 97 * 16 + 15, "P 98-16 U", "P 098-16 U", "4E414B"},
      {t, 98 * 16 + 15, "P 99-16 U", "P 099-16 U", nullptr},
      {t, 99 * 16, "P 100-1 U", "P 100-01 U", nullptr},
      {t, 114 * 16 + 6, "P 115-7 U", "P 115-07 U", "00A8E1"},
      {t, 165 * 16 + 7, "P 166-8 U", "P 166-08 U", "DED93A"},
      {t, 168 * 16, "P 169-1 U", "P 169-01 U", "E8E4D9"},
      {t, 2863, "P 179-16 U", "P 179-16 U", "544F4B"},
  });
  // No page breaks the pattern in this table, so the name follows from the index. For i = 1552,
  // 1552 / 16 + 1 = 98 and 1552 % 16 + 1 = 1, giving "P 98-1 U".
  for (std::size_t i = 0; i < t->colors.size(); ++i) {
    const std::string name =
        "P " + std::to_string(i / 16 + 1) + "-" + std::to_string(i % 16 + 1) + " U";
    ASSERT_EQ(t->colors[i].name, name);
  }
}

TEST(ColorTables, GuideTables) {
  const ColorTable* c = &p_guide_coated();
  const ColorTable* u = &p_guide_uncoated();
  // Three-digit numbers get a leading zero in the key, which puts 732 at 620, right before 1205 at
  // 621. As bare text, "732" would sort after "1205".
  expectRows({
      {c, 0, "100 C", "0100 C", "F6EB61"},
      {u, 0, "100 U", "0100 U", "FEF380"},
      {c, 21, "121 C", "0121 C", "FCD757"},
      {u, 21, "121 U", "0121 U", "FFCC52"},
      {c, 620, "732 C", "0732 C", "623412"},
      {u, 620, "732 U", "0732 U", "88674D"},
      {c, 621, "1205 C", "1205 C", "F8E08E"},
      {u, 621, "1205 U", "1205 U", "FFE495"},
      {c, 2093, "7771 C", "7771 C", "4E4934"},
      {u, 2093, "7771 U", "7771 U", "67655A"},
      {c, 2094, "Black 2 C", "Black 2 C", "332F21"},
      {u, 2094, "Black 2 U", "Black 2 U", "646052"},
      {c, 2100, "Black C", "Black C", "2D2926"},
      {u, 2100, "Black U", "Black U", "615D59"},
      {c, 2103, "Cool Gray 1 C", "Cool Gray 1 C", "D9D9D6"},
      {u, 2103, "Cool Gray 1 U", "Cool Gray 01 U", "DAD9D6"},
      {c, 2104, "Cool Gray 10 C", "Cool Gray 10 C", "63666A"},
      {c, 2105, "Cool Gray 11 C", "Cool Gray 11 C", nullptr},
      {c, 2106, "Cool Gray 2 C", "Cool Gray 2 C", "D0D0CE"},
      {u, 2104, "Cool Gray 2 U", "Cool Gray 02 U", "CACAC8"},
      {u, 2111, "Cool Gray 9 U", "Cool Gray 09 U", nullptr},
      {u, 2112, "Cool Gray 10 U", "Cool Gray 10 U", "818387"},
      {c, 2122, "Reflex Blue C", "Reflex Blue C", "001489"},
      {u, 2122, "Reflex Blue U", "Reflex Blue U", "3A499C"},
      {c, 2126, "Warm Gray 1 C", "Warm Gray 1 C", "D7D2CB"},
      {u, 2126, "Warm Gray 1 U", "Warm Gray 01 U", "DBD5CD"},
      {u, 2136, "Warm Gray 11 U", "Warm Gray 11 U", nullptr},
      {c, 2138, "Yellow 012 C", "Yellow 012 C", "FFD700"},
      {u, 2138, "Yellow 012 U", "Yellow 012 U", "FFE000"},
      {c, 2139, "Yellow C", "Yellow C", "FEDD00"},
      {u, 2139, "Yellow U", "Yellow U", "FFE800"},
  });
  // Holds the names of both guides, so a key from one is also checked against the names of the
  // other.
  std::set<std::string> names;
  for (const ColorTable* t : {c, u}) {
    for (const ColorEntry& e : t->colors) names.insert(e.name);
  }
  for (std::size_t i = 0; i < c->colors.size(); ++i) {
    const std::string& coated = c->colors[i].name;
    const std::string& uncoated = u->colors[i].name;
    // Coated grey keys are unpadded and run 1, 10, 11, 2 ... 9, while uncoated ones are padded and
    // run 1, 2 ... 11. The first entry lines up and the next ten do not, which gives the ranges
    // 2104 to 2113 and 2127 to 2136.
    const bool grayRun = (i >= 2104 && i <= 2113) || (i >= 2127 && i <= 2136);
    // Drops the closing C or U and compares the rest. The test works both ways: names must match
    // outside the grey runs and must differ inside them.
    EXPECT_EQ(coated.substr(0, coated.size() - 1) == uncoated.substr(0, uncoated.size() - 1),
              !grayRun)
        << i;
    for (const ColorEntry* e : {&c->colors[i], &u->colors[i]}) {
      // A key that differs from its name is never a name, and no name has a leading zero.
      if (e->sortKey != e->name) {
        EXPECT_FALSE(names.contains(e->sortKey)) << e->sortKey;
      }
      EXPECT_NE(e->name.front(), '0') << e->name;
    }
  }
  // Sorted neighbours suffice: a key that is a proper prefix of another sorts right before a key
  // that starts with it.
  for (const ColorTable* t : {c, u}) {
    for (std::size_t i = 1; i < t->colors.size(); ++i) {
      EXPECT_FALSE(lower(t->colors[i].sortKey).starts_with(lower(t->colors[i - 1].sortKey)))
          << t->colors[i].sortKey;
    }
  }
  for (const char* absent : {"588 C", "599 U", "2737 C", "2737 U"}) {
    EXPECT_FALSE(names.contains(absent)) << absent;
  }
}

// The layout of the uncoated process table, measured by luma.
class UncoatedLayout : public ::testing::Test {
 protected:
  struct Colour {
    int r, g, b;
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    // Distance between the strongest and weakest channel: 0 for a pure grey, larger for a more
    // vivid colour.
    int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    // Hue in degrees, from 0 up to but not including 360. A grey has none and returns 0 early,
    // which also avoids dividing by zero. Adding 6 before fmod keeps reds that lean to blue
    // positive: (255, 0, 51) gives -0.2 + 6 = 5.8, so 348 degrees.
    double hue() const {
      const double mx = std::max({r, g, b}), d = mx - std::min({r, g, b});
      if (d == 0) return 0;
      double h = mx == r   ? std::fmod((g - b) / d + 6, 6)
                 : mx == g ? (b - r) / d + 2
                           : (r - g) / d + 4;
      return h * 60;
    }
  };

  // Pages and rows count from 1, and callers must stay within 1 to 179 and 1 to 16, as the index
  // is not checked. Page 13, row 1 is entry 192. The six hex digits are read two at a time.
  static Colour at(int page, int row) {
    const std::string& hex = p_cmyk_uncoated().colors[(page - 1) * 16 + (row - 1)].hex;
    return {std::stoi(hex.substr(0, 2), nullptr, 16), std::stoi(hex.substr(2, 2), nullptr, 16),
            std::stoi(hex.substr(4, 2), nullptr, 16)};
  }

  // Tells whether all 16 rows form one darkening run, rather than two runs of eight. The tests
  // below skip or expect pages by this list.
  static bool singleRun(int page) {
    static const std::set<int> pages = {13, 23, 33, 43, 44, 51, 67, 78, 79, 86, 87};
    return pages.contains(page) || page >= 169;
  }
};

TEST_F(UncoatedLayout, RowsOneToEightAndNineToSixteenGetDarker) {
  for (int page = 1; page <= 179; ++page) {
    for (int row = 2; row <= 16; ++row) {
      // Row 9 may start a second, lighter run, so its step from row 8 is left to the next test.
      if (row == 9) continue;
      ASSERT_LT(at(page, row).luma(), at(page, row - 1).luma()) << page << "-" << row;
    }
  }
}

TEST_F(UncoatedLayout, ExactlyTheListedPagesAreOneRunOfSixteen) {
  int single = 0;
  for (int page = 1; page <= 179; ++page) {
    // Row 9 darker than row 8 means that the second half carries on from the first.
    const bool darker = at(page, 9).luma() < at(page, 8).luma();
    EXPECT_EQ(darker, singleRun(page)) << "page " << page;
    // Adds 1 for true and 0 for false.
    single += darker;
  }
  // The eleven listed pages plus 169 to 179 make 22.
  EXPECT_EQ(single, 22);
}

TEST_F(UncoatedLayout, ClosingGreysAndFourMutedPagesStayWithinThirty) {
  std::set<int> within;
  for (int page = 1; page <= 179; ++page) {
    bool all = true;
    // Once a row exceeds 30, && skips the measuring for the rest of the page.
    for (int row = 1; row <= 16; ++row) all = all && at(page, row).spread() <= 30;
    if (all) within.insert(page);
  }
  std::set<int> expected = {87, 95, 98, 101};
  for (int page = 169; page <= 179; ++page) expected.insert(page);
  // Comparing whole sets also fails when a page not listed here stays within the limit.
  EXPECT_EQ(within, expected);
}

TEST_F(UncoatedLayout, HueTurnsOnceBackwardsRoundTheCircleFromYellowToYellow) {
  // The hue of each two-run page's most colourful entry, pages 1 to 168.
  std::vector<double> hues;
  for (int page = 1; page <= 168; ++page) {
    if (singleRun(page)) continue;
    Colour vivid = at(page, 1);
    for (int row = 2; row <= 16; ++row) {
      // Strictly greater, so the earlier row wins a tie.
      if (at(page, row).spread() > vivid.spread()) vivid = at(page, row);
    }
    hues.push_back(vivid.hue());
  }
  // 168 pages less the eleven single-run ones leave 157.
  ASSERT_EQ(hues.size(), 157u);
  EXPECT_NEAR(hues.front(), 55, 15);  // yellow
  EXPECT_NEAR(hues.back(), 55, 15);
  double turn = 0;
  for (std::size_t i = 1; i < hues.size(); ++i) {
    // Takes the short way round the circle, with a result from -180 up to 180. From 10 to 350
    // degrees the plain difference is 340, but (340 + 540) mod 360 - 180 = -20.
    const double step = std::fmod(hues[i] - hues[i - 1] + 540, 360) - 180;
    EXPECT_LT(step, 15) << "a large step back at page index " << i;  // small steps back only
    turn += step;
  }
  // Both ends are yellow, so the end points alone could not tell one turn from none or two; the
  // summed steps can.
  EXPECT_NEAR(turn, -360, 20);  // yellow, orange, red, magenta, violet, blue, cyan, green
}

TEST_F(UncoatedLayout, TwoRunPagesComeInGroupsOfFallingVividness) {
  // A group starts where a page is at least as vivid as the page before it (or follows a
  // single-run page); within a group each page is less vivid than the one before it.
  auto vividness = [](int page) {
    int most = 0;
    for (int row = 1; row <= 16; ++row) most = std::max(most, at(page, row).spread());
    return most;
  };
  std::vector<int> sizes;
  for (int page = 1; page <= 168; ++page) {
    if (singleRun(page)) continue;
    // The check for page 1 must come first: it keeps the later conditions from asking for page 0,
    // which has no entries. It also opens the first group, so sizes.back() below has an element to
    // count in.
    if (page == 1 || singleRun(page - 1) || vividness(page) >= vividness(page - 1)) {
      sizes.push_back(0);
    }
    ++sizes.back();
  }
  EXPECT_EQ(sizes.size(), 55u);
  // 47 groups of three and 8 of two make 55 groups and 141 + 16 = 157 pages, so no other group
  // size occurs.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 3), 47);
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 2), 8);
}

TEST_F(UncoatedLayout, NamedLightestDarkestAndWidestEntries) {
  struct Extreme {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    double (*measure)(const Colour&);
    int page, row;
  };
  const Extreme extremes[] = {
      {"lightest", [](const Colour& c) { return c.luma(); }, 1, 1},
      {"darkest", [](const Colour& c) { return -c.luma(); }, 98, 16},
      {"widest", [](const Colour& c) { return double(c.spread()); }, 115, 7},
  };
  // Each measure is arranged so that the named entry has the largest value; the darkest one
  // negates luma for this. For the widest, page 115 row 7 is 00A8E1, a spread of 225 - 0 = 225.
  for (const Extreme& x : extremes) {
    SCOPED_TRACE(x.what);
    const double best = x.measure(at(x.page, x.row));
    for (int page = 1; page <= 179; ++page) {
      for (int row = 1; row <= 16; ++row) {
        // The entry cannot be less than itself, so it is left out. Strict comparison with the rest
        // means that a tie fails too.
        if (page == x.page && row == x.row) continue;
        ASSERT_LT(x.measure(at(page, row)), best) << page << "-" << row;
      }
    }
  }
}

}  // namespace
}  // namespace vx
