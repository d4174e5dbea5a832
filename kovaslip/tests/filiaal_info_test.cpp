/*
 * Pins the text a store's data turns into and the order stores sort in. The first test fills one
 * store step by step and compares the whole markdown; the second compares stores built to differ
 * in chosen fields.
 */
#include "kovaslip/filiaal_info.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FiliaalInfo, MarkdownSectionsAndLineOrder) {
  FiliaalInfo store("00012", "Noord", "05_0001", "dinsdag");
  EXPECT_EQ(store.asMarkdown(), "# 00012, Noord, dinsdag");

  // Added as B, A, Z but expected as Z, A, B: neither insertion order nor order by full name.
  store.addAlgemeneMedia({"B, poster", 2});
  store.addAlgemeneMedia({"A, poster", 10});
  store.addAlgemeneMedia({"Z, flyer", 1});
  // Header rows 1..3 give the names (row 3, row 1, row 2); column 8 counts, the last is never read.
  const std::vector<std::vector<std::string>> headers = {{"", "", "", "", "", "", "", "h1", "x"},
                                                         {"", "", "", "", "", "", "", "h2", "x"},
                                                         {"", "", "", "", "", "", "", "", "x"}};
  // "abc" is no number, yet its line stays, with count 0.
  store.addFiliaalSpecifiekeMedia("A4", headers, {"1", "n", "", "", "", "k", "r", "abc", "9"});
  // With eight cells the 7 is the last one, so A3 gets a heading without lines.
  store.addFiliaalSpecifiekeMedia("A3", headers, {"1", "n", "", "", "", "k", "r", "7"});
  store.addFiliaalSpecifiekFormaat("A4, lot, 12_2025, x");
  store.addFiliaalSpecifiekFormaat("A4, lot, 12_2025, x");
  store.addFiliaalSpecifiekFormaat("A3, 12_2025, x");

  EXPECT_EQ(store.asMarkdown(),
            "# 00012, Noord, dinsdag\n"
            "## Niet filiaal specifiek\n"
            "- Z, flyer: 1x\n"
            "- A, poster: 10x\n"
            "- B, poster: 2x\n"
            "## Generieke media\n"
            "### A3\n"
            "### A4\n"
            "- h1, h2: 0x\n"
            "## Filiaalspecifieke sets\n"
            "* A3, 12_2025, x: 1 set\n"
            "* A4, lot, 12_2025, x: 2 sets");
}

TEST(FiliaalInfo, OrderAndRouteFlag) {
  const FiliaalInfo none("00500", "a", "00_0000", "");
  const FiliaalInfo friday("00001", "b", "01_0003", "vrijdag");
  // Same third argument as friday: the lower number wins although its name sorts later.
  const FiliaalInfo fridayLater("00002", "a", "01_0003", "00_0000");
  EXPECT_LT(none.compareTo(friday), 0);
  EXPECT_LT(friday.compareTo(fridayLater), 0);
  // The flag follows the fourth argument: empty or "00_0000" means no route.
  EXPECT_FALSE(none.hasRitVolgorde());
  EXPECT_FALSE(fridayLater.hasRitVolgorde());
  EXPECT_TRUE(FiliaalInfo("1", "a", "00_0000", "x").hasRitVolgorde());
  EXPECT_EQ(friday.asStickerInfo({"12", "2025"}), "00001\tb\tvrijdag\t12\t2025");
}

}  // namespace
