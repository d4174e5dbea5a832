/*
 * Checks the sticker data classes without a window: finding a header row in a small tab-separated
 * file, recovering from a file that cannot be read, and the rules of the item and page layout
 * classes.
 */
#include <gtest/gtest.h>

#include "kvtest/temp_dir.hpp"
#include "stickers/page_layout_provider.hpp"
#include "stickers/spreadsheet_provider.hpp"
#include "stickers/sticker_item_model.hpp"

namespace {

TEST(SpreadsheetProvider, HeaderRowFoundWithOrWithoutBlanksAfterCommas) {
  kvtest::TempDir dir;
  // Four lines: a title, the header, a blank row and one data row. Removing the blank row leaves
  // three, with the header at index 1.
  const auto file = dir.write("s.tsv", "titel\t\t\nNr\tNaam\tRit\n\t\t\n1\tA\tvrijdag");
  // The first spelling matches directly apart from case; the other two match only after their
  // commas are normalised.
  for (const std::string header : {"nr, naam, rit", "NR,NAAM,RIT", "nr,   naam,rit"}) {
    SpreadsheetProvider provider;
    provider.setSpreadsheet(file);
    // Choosing the sheet clears the header guessed while loading, so the result below comes from
    // setHeaderRow.
    provider.setSheet("Sheet1");
    provider.setHeaderRow(header);
    EXPECT_EQ(provider.headerRowIndex(), 1) << header;
    EXPECT_EQ(provider.columns(), (std::vector<std::string>{"Nr", "Naam", "Rit"})) << header;
    EXPECT_EQ(provider.rows().size(), 3u) << "empty rows are removed";
  }
  SpreadsheetProvider provider;
  provider.setSpreadsheet(file);
  provider.setSheet("Sheet1");
  // Part of a header is not enough: the whole joined row must be equal.
  provider.setHeaderRow("nr, naam");
  EXPECT_EQ(provider.headerRowIndex(), -1);
  EXPECT_TRUE(provider.columns().empty());

  // A header that is not found does not count as a failed read.
  EXPECT_FALSE(provider.readError());

  // A file that cannot be read leaves no sheet and says why, naming the file; a later good read
  // forgets the failure.
  SpreadsheetProvider broken;
  broken.setSpreadsheet(dir / "missing.tsv");
  EXPECT_FALSE(broken.hasSheet());
  EXPECT_TRUE(broken.rows().empty());
  ASSERT_TRUE(broken.readError());
  EXPECT_NE(broken.readError()->find((dir / "missing.tsv").string()), std::string::npos)
      << *broken.readError();
  EXPECT_EQ(broken.file(), dir / "missing.tsv");
  broken.setSpreadsheet(file);
  EXPECT_FALSE(broken.readError());
  EXPECT_EQ(broken.file(), file);
}

TEST(StickerModels, CommaSwitchesSpaceOffAndTemplatesSetTheGrid) {
  StickerItemModel item("week");
  item.space = true;
  item.setComma(true);
  EXPECT_FALSE(item.space);

  PageLayoutProvider layout;
  int notified = 0;
  layout.addListener([&] { ++notified; });
  // This is already the initial template, so no listener is called.
  layout.setTemplate("Small (2 columns, 8 rows)");
  EXPECT_EQ(notified, 0);
  layout.setTemplate("Medium (1 column, 4 rows)");
  EXPECT_EQ(layout.rows(), 4);
  EXPECT_EQ(layout.columns(), 1);
  // An unknown name must throw instead of falling back to some layout.
  EXPECT_THROW(layout.setTemplate("Huge"), std::out_of_range);
  layout.setWidth(100);
  EXPECT_EQ(layout.width(), 210.0);
}

}  // namespace
