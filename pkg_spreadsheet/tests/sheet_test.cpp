/*
 * Builds small sheets from literal rows and checks what the constructor and the lookups make of
 * them. A sheet turns line breaks and tabs into markers and trims its cells, then pads or cuts its
 * rows and styles to one width, so the tests on headers, index and text form see the cleaned cells
 * and not the input. Header lookups read the rows above the asked one and report repeated names
 * through the logger. The insertion-ordered map is also tested by itself with thousands of keys.
 */
#include "pkg_spreadsheet/sheet.hpp"

#include <gtest/gtest.h>

#include "pkg_core/logger.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {
namespace {

// The markers survive trimming: a trailing CR LF stays as &crlf; while the blanks at the ends go.
// CR LF counts as one break before its halves are looked at, so \r\r\n\n reads as a lone CR, a
// pair and a lone LF.
TEST(SheetTest, ConvertsLineBreaksAndTabsAndTrims) {
  struct Case {
    const char* name;
    std::string cell;
    std::string expected;
  };
  const Case cases[] = {
      {"tab and crlf become markers, blanks trimmed", "  a\tb\r\n", "a&tab;b&crlf;"},
      {"lone lf and cr", "x\ny\rz", "x&hrt;y&srt;z"},
      {"runs of breaks, a cr before a pair", "\r\r\n\n\t\tx", "&srt;&crlf;&hrt;&tab;&tab;x"},
      {"soft hyphen dropped after trim, blanks after it stay", "\xC2\xAD  x", "  x"},
      {"no-break space and BOM trimmed", "\xC2\xA0\xEF\xBB\xBFv\xE3\x80\x80", "v"},
      {"inner white space kept", "a  b", "a  b"},
      {"only blanks is empty", "   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second cell has a text, so a first cell that ends up empty still belongs to a sheet with
    // content.
    Sheet sheet({.data = {{c.cell, "keep"}}});
    EXPECT_EQ(sheet.getCell(0, 0), c.expected);
  }
}

TEST(SheetTest, PadsRowsAndDropsEmptyTrailingColumnsAndRows) {
  Sheet padded({.data = {{"a"}, {"b", "c", "d"}}});
  EXPECT_EQ(padded.data, (SheetRows{{"a", "", ""}, {"b", "c", "d"}}));
  ASSERT_EQ(padded.style.size(), 2u);
  EXPECT_EQ(padded.style[0], std::vector<Style>(3, Style::defaultStyle()));

  // The blank in the third column trims to nothing, so columns 3 and 4 go, and the last two rows
  // with them. The empty cell under b stays because its column holds a text.
  Sheet trimmed({.data = {{"a", "b", "", ""}, {"c", "", " ", ""}, {"", ""}, {" "}},
                 .style = {{{}, {}, {}, {}}, {{}, {}, {}, {}}, {{}, {}}, {{}}}});
  EXPECT_EQ(trimmed.data, (SheetRows{{"a", "b"}, {"c", ""}}));
  EXPECT_EQ(trimmed.style.size(), 2u);
  EXPECT_EQ(trimmed.style[1].size(), 2u);
  EXPECT_EQ(trimmed.getColumnCount(), 2);
}

// With no text anywhere there is no last used row or column to cut back to, so the 2 by 2 shape
// stays until removal of the empty rows is asked for.
TEST(SheetTest, AllEmptySheetKeepsShapeUntilEmptyRowsAreRemoved) {
  Sheet sheet({.data = {{"", ""}, {"", " "}}});
  EXPECT_EQ(sheet.data.size(), 2u);
  EXPECT_EQ(sheet.getColumnCount(), 2);
  sheet.doRemoveEmptyRows();
  EXPECT_TRUE(sheet.isEmpty());
  EXPECT_EQ(sheet.getColumnCount(), 0);
}

// The red style starts at row 2 and must be found at row 1 once the middle row is gone, so a style
// row has to leave together with its data row.
TEST(SheetTest, RemoveEmptyRowsKeepsStylesAligned) {
  Style red{.backgroundColor = "FFFF0000"};
  Sheet sheet({.data = {{"a"}, {""}, {"b"}}, .style = {{{}}, {{}}, {red}}});
  sheet.doRemoveEmptyRows();
  EXPECT_EQ(sheet.data, (SheetRows{{"a"}, {"b"}}));
  EXPECT_EQ(sheet.style[1][0], red);
}

TEST(SheetTest, GetCellRefusesPositionsOutsideTheSheet) {
  Sheet sheet({.data = {{"a", "b"}}});
  EXPECT_EQ(sheet.getCell(0, 1), "b");
  struct Case {
    int row, column;
    const char* message;
  };
  for (const Case& c : {Case{-1, 0, "Invalid row: -1 (resolved to -1)"},
                        Case{1, 0, "Invalid row: 1 (resolved to 1)"},
                        Case{0, 2, "Invalid column: 2 (resolved to 2)"},
                        Case{0, -3, "Invalid column: -3 (resolved to -3)"}}) {
    try {
      sheet.getCell(c.row, c.column);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const RangeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(SheetTest, HeadersOfTheFirstRowAreTheCellsThemselves) {
  Sheet sheet({.data = {{"Nr", "", "Name"}, {"1", "2", "3"}}});
  EXPECT_EQ(sheet.getHeaders(0), (std::vector<std::string>{"Nr", "", "Name"}));
  // Unlike in getCell, a row outside the sheet is no error here: it gives an empty list, on an
  // empty sheet too.
  EXPECT_TRUE(sheet.getHeaders(2).empty());
  EXPECT_TRUE(sheet.getHeaders(-1).empty());
  EXPECT_TRUE(Sheet().getHeaders(0).empty());
}

TEST(SheetTest, HeadersOfALowerRowCombineTheRowsAbove) {
  // Group A also covers the empty cell to its right, so Price gets it as well, and the two Qty
  // columns can be told apart by their groups.
  Sheet groups(
      {.data = {
           {"Title", "", "", ""}, {"", "Group A", "", "Group B"}, {"Nr", "Qty", "Price", "Qty"}}});
  EXPECT_EQ(groups.getHeaders(2),
            (std::vector<std::string>{"Nr", "Group A, Qty", "Group A, Price", "Group B, Qty"}));

  // With nothing above it either, an empty header gets a name from its column letter: index 1 is
  // B.
  Sheet gap({.data = {{"", "", ""}, {"Nr", "", "Name"}}});
  EXPECT_EQ(gap.getHeaders(1), (std::vector<std::string>{"Nr", "COL-B", "Name"}));

  // Column 1: header only; column 2: one part above (too few, header alone); column 3: all.
  Sheet deep({.data = {{"n", "", "", "top"},
                       {"n", "", "", "second"},
                       {"n", "", "one", "third"},
                       {"Nr", "h1", "h2", "header"}}});
  EXPECT_EQ(deep.getHeaders(3),
            (std::vector<std::string>{"Nr", "h1", "h2", "top, second, third, header"}));
}

// Qty occurs three times and Price twice, yet each is named once, in order of first appearance, in
// a single record.
TEST(SheetTest, DuplicateHeaderNamesAreLoggedAndStillReturned) {
  std::vector<LogRecord> records;
  auto subscription = Logger::subscribe([&](const LogRecord& r) { records.push_back(r); });
  Sheet sheet({.data = {{"Qty", "Price", "Qty", "Price", "Qty", "Nr"}}});
  EXPECT_EQ(sheet.getHeaders(0),
            (std::vector<std::string>{"Qty", "Price", "Qty", "Price", "Qty", "Nr"}));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].loggerName, "Sheet");
  EXPECT_EQ(records[0].level, LogLevel::SEVERE);
  EXPECT_EQ(records[0].message, "Not all headers are unique. [Qty, Price]");
}

TEST(SheetTest, EmptyHeaderNamesContinuePastZ) {
  // The text in the last column of the upper row keeps all 30 columns; without it the empty ones
  // after Nr would be dropped.
  SheetRow top(30, ""), header(30, "");
  top[29] = "last";
  header[0] = "Nr";
  Sheet sheet({.data = {top, header}});
  auto names = sheet.getHeaders(1);
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(names[25], "COL-Z");
  EXPECT_EQ(names[26], "COL-AA");
  EXPECT_EQ(names[28], "COL-AC");
}

TEST(SheetTest, MostLikelyHeaderRow) {
  Sheet titled({.data = {{"Title", "", ""}, {"Nr", "Name", ""}, {"1", "a", "b"}}});
  // The rows hold 1, 2 and 3 texts, and the fullest wins. On a tie, as between rows 3 and 7 below,
  // the first one does.
  EXPECT_EQ(titled.getMostLikelyHeaderRow(), 2);

  SheetRows rows(12, SheetRow{"x", "", ""});
  rows[3] = {"x", "y", ""};
  rows[7] = {"x", "y", ""};
  rows[10] = {"x", "y", "z"};  // full, but beyond the ten rows examined
  EXPECT_EQ(Sheet({.data = rows}).getMostLikelyHeaderRow(), 3);

  EXPECT_THROW(Sheet().getMostLikelyHeaderRow(), StateError);
}

TEST(SheetTest, IndexMapsFirstCellsAndHeaderCells) {
  Sheet sheet({.data = {{"k", "A", "B"}, {"x", "1", "2"}, {"x", "3", "4"}}});
  ASSERT_NE(sheet.index.rows.find("x"), nullptr);
  // A repeated key takes the later row, 2 instead of 1, but keeps its first place in the key
  // order.
  EXPECT_EQ(*sheet.index.rows.find("x"), 2);
  EXPECT_EQ(*sheet.index.columns.find("B"), 2);
  EXPECT_EQ(sheet.index.rows.keys(), (std::vector<std::string>{"k", "x"}));
}

// The index map keeps first-insertion order while it grows, replaces values in place, and
// finds every key again after growing, clearing and reserving.
TEST(SheetTest, InsertionOrderedMapKeepsOrderAndFindsEveryKey) {
  InsertionOrderedMap<int> map;
  EXPECT_EQ(map.find("a"), nullptr);
  std::vector<std::string> order;
  for (int i = 0; i < 5000; ++i) {
    // 7919 shares no factor with 5000, so the remainders run through 0 to 4999 without a repeat
    // and the keys all differ. One key in three gets a long tail, to mix short and long texts.
    const std::string key = std::to_string(i * 7919 % 5000) + (i % 3 ? "" : " a longer key text");
    map.set(key, i);
    order.push_back(key);
  }
  map.set(order[10], -1);  // replaced, keeps its place
  map.set("", 9);          // an empty key is a key
  order.push_back("");
  EXPECT_EQ(map.size(), order.size());
  EXPECT_EQ(map.keys(), order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(map.contains(order[i])) << order[i];
    EXPECT_EQ(*map.find(order[i]), i == 10 ? -1 : i + 1 == order.size() ? 9 : int(i));
  }
  EXPECT_FALSE(map.contains("5000"));
  const InsertionOrderedMap<int> copy = map;
  EXPECT_EQ(*copy.find(order[20]), 20);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(order[20]), nullptr);
  map.reserve(100);
  map.set("b", 1);
  map.set("a", 2);
  EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(*map.find("a"), 2);
}

TEST(SheetTest, TextForms) {
  // Each row ends in a line feed, the last too, and an empty cell still has its tab before it.
  EXPECT_EQ(Sheet({.data = {{"a", "b"}, {"c", ""}}}).toString(), "a\tb\nc\t\n");
  EXPECT_EQ(Style::defaultStyle().toString(),
            "Style(align=left, fontColor=FF000000, backgroundColor=FFFFFFFF, bold=false, "
            "italic=false)");
  EXPECT_TRUE(Sheet::zero().isEmpty());
}

}  // namespace
}  // namespace vx
