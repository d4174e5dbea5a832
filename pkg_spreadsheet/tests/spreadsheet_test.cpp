/*
 * Reads files from temporary folders through Spreadsheet and checks the sheets, styles and error
 * messages that come out. The constructor judges the extension without needing the file to exist;
 * reading comes later, directly or through a future, and fills the book with sheets. Text files go
 * through the CSV dialects, which are also tested directly on lines, and archives bring in cell
 * formats and fills. Errors are often compared as text, so that path, line number and limit can be
 * checked.
 */
#include "pkg_spreadsheet/spreadsheet.hpp"

#include <gtest/gtest.h>

#include "kvtest/temp_dir.hpp"
#include "pkg_spreadsheet/csv.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "xlsx_fixture.hpp"

namespace vx {
namespace {

// Gives the message of the exception that f ends in, or a fixed text when it returns normally, so
// a missing error shows up as a failed comparison. What is not derived from std::exception passes
// through.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

// The extension is compared without regard to case, and a dot in a folder name does not count:
// /in.dir/notes has no extension, which the message shows as '.'.
TEST(SpreadsheetTest, ExtensionDecidesWhatIsAccepted) {
  EXPECT_NO_THROW(Spreadsheet(std::filesystem::path("/no/such/Data.CSV")));
  EXPECT_NO_THROW(Spreadsheet(std::filesystem::path("/in/book.XlSm")));
  EXPECT_EQ(errorOf([] { Spreadsheet(std::filesystem::path("/in.dir/notes")); }),
            "'/in.dir/notes': Unhandled format '.'.");
  EXPECT_EQ(errorOf([] { Spreadsheet(std::filesystem::path("/in/old.xls")); }),
            "'/in/old.xls': Unhandled format '.xls'.");
  // A book without a file can be made; the error comes when it is read.
  EXPECT_EQ(errorOf([] { Spreadsheet(std::nullopt).readSync(); }),
            "Spreadsheet was not constructed from a file so read() is not possible.");
  EXPECT_EQ(Spreadsheet::getSupportedFileExtensions(),
            (std::vector<std::string>{"xlsx", "xlsm", "ods", "csv", "tsv"}));
}

TEST(SpreadsheetTest, TextFilesReadWithTheFittingDialect) {
  struct Case {
    const char* name;
    const char* file;
    std::string content;
    SheetRows expected;
  };
  // A cell over two lines shows the path of a line break: the parser joins the lines with CR LF,
  // whatever the file used, and the sheet turns that pair into its marker. A separator at the end
  // of a row adds no cell, while one at the start leaves an empty first cell. The lone byte E9 is
  // not valid UTF-8 and is read as Latin-1, which gives C3 A9.
  const Case cases[] = {
      {"comma", "a.csv", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"semicolon after one-cell comma rows",
       "a.csv",
       "a;b;c\r\n1;2;3",
       {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"semicolon with quoted cells",
       "a.csv",
       "\"a\";\"b, c\"\n\"1\";\"2\"\n",
       {{"a", "b, c"}, {"1", "2"}}},
      {"tab in a csv file", "a.csv", "a\tb\n", {{"a", "b"}}},
      {"doubled quote is one quote", "a.csv", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"quoted cell over two lines",
       "a.csv",
       "a,\"first\nsecond\",c\n",
       {{"a", "first&crlf;second", "c"}}},
      {"semicolon cell over two lines",
       "a.csv",
       "\"a\";\"b\"\n1;\"first\nsecond\"\n",
       {{"a", "b"}, {"1", "first&crlf;second"}}},
      {"trailing separator and leading empty cell", "a.csv", "a,b,\n,a\n", {{"a", "b"}, {"", "a"}}},
      {"byte-order mark, quoted first cell",
       "a.csv",
       "\xEF\xBB\xBF\"Nr\",Name\n",
       {{"Nr", "Name"}}},
      {"latin-1", "a.csv", "caf\xE9,x\n", {{"caf\xC3\xA9", "x"}}},
      {"cells trimmed, empty trailing rows dropped", "a.csv", " a , b \n,\n\n", {{"a", "b"}}},
      {"tsv keeps quotes", "a.tsv", "\"a\"\tb\"c\n", {{"\"a\"", "b\"c"}}},
      {"tsv upper case", "a.TSV", "a,b\tc\n", {{"a,b", "c"}}},
      {"empty file", "a.csv", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::TempDir dir;
    // A folder for each case keeps the equal file names apart. The sheet of a text file is called
    // Sheet1, even when the file is empty.
    Spreadsheet book(dir.write(c.file, c.content));
    book.readSync();
    EXPECT_EQ(book.getSheets(), (std::vector<std::string>{"Sheet1"}));
    EXPECT_EQ(book.getSheet("Sheet1").data, c.expected);
  }
}

TEST(SpreadsheetTest, TextErrorsNameTheFileAndLine) {
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    const char* file;
    const char* content;
    const char* error;  // after the file's quoted path
  };
  const Case cases[] = {
      // ESC opens a quote only in the tab dialect, which is tried last.
      {"escape in the tab dialect", "a.csv",
       "a\x1B"
       "b\n",
       ", line 1: Invalid row!"},
      {"escape in a tsv file", "b.tsv",
       "x\n\x1B"
       "a\n",
       ", line 2: Invalid row!"},
      // Only the tab dialect reads these, as one column of raw lines: the comma dialect's error,
      // about the row where it stands, not the file's last.
      {"stray quote in a comma file", "c.csv", "Nr,Naam,Aantal\n12,\"TV 55\" scherm,3\n1,x,2\n",
       ", line 2: Invalid row!"},
      {"stray quote in a semicolon file", "d.csv", "Nr;Naam\n1;ok\n12;TV 55\" scherm\n",
       ", line 3: Invalid row!"},
      {"quote left open", "e.csv", "a,b\n1,\"open\n2,3\n4,5\n",
       ", line 2: incomplete or invalid last row"},
      // The comma dialect stops at line 1, the semicolon dialect reads on over the cell with a
      // line break: its error, at the record where the quote is left open, is the one told.
      {"semicolon export, line break before the broken record", "f.csv",
       "\"Filiaal\";\"Naam\"\n1;\"Noord\"\n2;\"Zuid\nOost\"\n3;\"West\n",
       ", line 5: incomplete or invalid last row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.write(c.file, c.content);
    EXPECT_EQ(errorOf([&] { Spreadsheet(file).readSync(); }), "'" + file.string() + "'" + c.error);
  }
  // Only the file's name is looked for; the wording around it is left open.
  EXPECT_NE(errorOf([&] { Spreadsheet(dir / "missing.csv").readSync(); }).find("missing.csv"),
            std::string::npos);
}

// parseIncompleteRow has three outcomes: the cells, no value when a quoted cell is not properly
// closed, and an exception when a quote stands inside an unquoted cell. A semicolon after a closed
// quote also gives no value, since the comma dialect needs a comma or the end of the text there.
TEST(CsvTest, RecordParsing) {
  EXPECT_EQ(CSV::comma.parseIncompleteRow("a,b,"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(CSV::comma.parseIncompleteRow(""), (std::vector<std::string>{}));
  EXPECT_EQ(CSV::comma.parseIncompleteRow("\"open,"), std::nullopt);
  EXPECT_EQ(CSV::comma.parseIncompleteRow("\"a\";\"b\""), std::nullopt);
  EXPECT_THROW(CSV::comma.parseIncompleteRow("a\"b,c"), CsvFormatError);
  EXPECT_THROW(CSV::semicolon.parseLines({"\"open"}), CsvFormatError);
  EXPECT_EQ(errorOf([] {
              CSV::comma.parseLines({"a,\"open", "still"});
            }),
            "incomplete or invalid last row");
  // The error tells where its record starts; a closed quote followed by other text is final.
  try {
    CSV::comma.parseLines({"a,b", "1,\"x\" y,2", "3,4"});
    ADD_FAILURE() << "no error";
  } catch (const CsvFormatError& e) {
    EXPECT_EQ(e.line, 2u);
  }
}

TEST(CsvTest, RecordsOverManyLinesKeepTheirCells) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> rows;
  };
  // In the first case the two quotes at the line's end are one quote character and not a closing
  // one, so the cell goes on: x, a quote, CR LF, y.
  const Case cases[] = {
      {"doubled quote at a line's end", {"a,\"x\"\"", "y\",b"}, {{"a", "x\"\r\ny", "b"}}},
      {"closing quote first on the next line", {"\"x", "\",b", "c"}, {{"x\r\n", "b"}, {"c"}}},
      {"empty lines inside a cell", {"\"", "", "\""}, {{"\r\n\r\n"}}},
      {"two quoted cells over lines", {"\"a", "b\",\"c", "d\""}, {{"a\r\nb", "c\r\nd"}}},
      {"separator at the end after a closed cell", {"\"a", "b\",", "x"}, {{"a\r\nb"}, {"x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CSV::comma.parseLines(c.lines), c.rows);
  }
  // A record of ten thousand cells that each hold a line break: the cells are all there.
  std::vector<std::string> lines{"\"a"};
  // The first line opens cell 1, and each of these 9999 lines closes one cell and opens the next,
  // which makes 10000 cells in one record.
  for (int i = 1; i < 10000; ++i) lines.push_back("b\",\"a");
  lines.push_back("b\"");
  const auto rows = CSV::comma.parseLines(lines);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::vector<std::string>(10000, "a\r\nb"));
}

TEST(SpreadsheetTest, ArchiveCellsBecomeTextsAndStyles) {
  const std::string styles = kvtest::stylesPart(
      "",
      R"(<fill><patternFill patternType="none"/></fill><fill><patternFill patternType="solid"><bgColor rgb="FFFFFF00"/></patternFill></fill>)",
      R"(<xf numFmtId="0" fillId="0"/><xf numFmtId="0" fillId="1"/>)");
  // The s attribute picks a cell format by position, and that format names a fill: B1 has s=1, so
  // fill 1 and its yellow background. Only formats 0 and 1 exist, so s=2 in the second sheet is
  // out of range.
  kvtest::XlsxFixture f{
      .sheets =
          {{"First",
            R"(<row r="1"><c r="A1"><v>3</v></c><c r="B1" s="1"><v>0.5</v></c>)"
            R"(<c r="C1" t="b"><v>1</v></c><c r="D1" t="inlineStr"><is><t>  x&#10;y </t></is></c></row>)"},
           {"Second", R"(<row r="1"><c r="A1" s="2"><v>1</v></c></row>)"}},
      .styles = styles};
  kvtest::TempDir dir;
  Spreadsheet book(dir.write("book.xlsx", f.bytes()));
  // Cell format 2 does not exist: the whole file fails and nothing is stored.
  EXPECT_THROW(book.readSync(), RangeError);
  EXPECT_TRUE(book.isEmpty());

  f.sheets[1].second = R"(<row r="1"><c r="A1"><v>1.0</v></c></row>)";
  Spreadsheet good(dir.write("good.xlsx", f.bytes()));
  good.readSync();
  EXPECT_EQ(good.getSheets(), (std::vector<std::string>{"First", "Second"}));
  // The character reference in D1 becomes a real line feed, which the sheet turns into its marker,
  // and the blanks around the text are trimmed.
  EXPECT_EQ(good.getFirstSheet().data, (SheetRows{{"3", "0.5", "true", "x&hrt;y"}}));
  EXPECT_EQ(good.getSheet("Second").data, (SheetRows{{"1.0"}}));
  EXPECT_EQ(good.getFirstSheet().style[0][0], Style::defaultStyle());
  EXPECT_EQ(good.getFirstSheet().style[0][1],
            (Style{.align = "left", .fontColor = "FF000000", .backgroundColor = "FFFFFF00"}));
}

TEST(SpreadsheetTest, LookupsAndRereading) {
  kvtest::TempDir dir;
  auto file = dir.write("a.csv", "a,b\n");
  Spreadsheet book(file);
  EXPECT_TRUE(book.isEmpty());
  // Before reading, and for an unknown name, a lookup gives an empty sheet instead of failing.
  // Asking for such a name does not add it to the list of sheets.
  EXPECT_TRUE(book.getFirstSheet().isEmpty());
  book.read().get();
  Sheet& unknown = book.getSheet("Nope");
  EXPECT_TRUE(unknown.isEmpty());
  EXPECT_EQ(book.getSheets(), (std::vector<std::string>{"Sheet1"}));

  dir.write("a.csv", "c,d\n");
  // Reading again replaces the sheets: there is one Sheet1 with the new cells, not a second sheet
  // or added rows.
  book.readSync();
  EXPECT_EQ(book.getSheets(), (std::vector<std::string>{"Sheet1"}));
  EXPECT_EQ(book.getSheet("Sheet1").data, (SheetRows{{"c", "d"}}));

  Spreadsheet broken(dir.write("b.xlsx", "not a zip"));
  // read() itself returns normally; the error is kept in the future and thrown by get().
  auto future = broken.read();
  EXPECT_THROW(future.get(), SpreadsheetFormatError);
}

TEST(SpreadsheetTest, LimitErrorsNameTheFile) {
  kvtest::XlsxFixture f{
      .sheets = {{"S", R"(<row r="2000000"><c r="A2000000"><v>1</v></c></row>)"}}};
  kvtest::TempDir dir;
  auto file = dir.write("huge.xlsx", f.bytes());
  // Row 2000000 is past the limit of 1048576 rows. The message has to give both that limit and the
  // path, so that it is clear which file it is about.
  const std::string message = errorOf([&] { Spreadsheet(file).readSync(); });
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find("1048576"), std::string::npos) << message;
}

TEST(SpreadsheetTest, MissingHeaders) {
  // The first list is what is wanted, the second what is there. A missing name is given once and
  // in the wanted order: b, a, b becomes b, a and is not sorted.
  auto missing = Spreadsheet::getMissingHeaders({"Filiaalnummer", "Filiaalnaam", "Rit", "Rit"},
                                                {"Rit", "Filiaalnummer"});
  EXPECT_EQ(missing.items(), (std::vector<std::string>{"Filiaalnaam"}));
  EXPECT_EQ(Spreadsheet::getMissingHeaders({"b", "a", "b"}, {}).toString(), "{b, a}");
}

}  // namespace
}  // namespace vx
