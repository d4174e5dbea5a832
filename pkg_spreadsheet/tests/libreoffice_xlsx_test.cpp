// Workbooks written by a real spreadsheet program, read back cell by cell, and the same data in
// every format giving the same sheet.
#include <gtest/gtest.h>

#include "kvtest/libreoffice.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"

namespace vx {
namespace {

// Leaves out dates on purpose of the comparison below: the tests here show a date from XLSX as a
// serial number, while ODS gives ISO text, so the formats could not agree on one.
const char kOrdersCsv[] =
    "Nr,Name,Qty,Price,Note\n"
    "1,Apple,10,0.5,fresh\n"
    "2,,3,12.25,\n"
    "3,\"Pear, green\",7,1.5,end\n";

// What every format has to give for kOrdersCsv: cells are texts, quotes are gone from "Pear,
// green", and row 2 keeps its blank name and blank last note.
const SheetRows kOrders = {{"Nr", "Name", "Qty", "Price", "Note"},
                           {"1", "Apple", "10", "0.5", "fresh"},
                           {"2", "", "3", "12.25", ""},
                           {"3", "Pear, green", "7", "1.5", "end"}};

// The text goes into the XML unescaped, so a caller must not pass a bare & or <.
std::string cell(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
         "</text:p></table:table-cell>";
}
// The number stands twice, as in real documents: office:value holds the typed value, and the
// paragraph holds the text shown to the user.
std::string number(const std::string& value) {
  return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" +
         value + "</text:p></table:table-cell>";
}
// Takes cells that are already markup, joined in column order.
std::string row(const std::string& cells) {
  return "<table:table-row>" + cells + "</table:table-row>";
}

// A flat OpenDocument spreadsheet with two tables, for LibreOffice to save in other formats.
std::string twoSheetFods() {
  // The XML declaration has to be the very first thing in the document, so the raw string starts
  // with it directly after the parenthesis. In the row numbered 2 the name is an empty cell
  // element, which keeps the price 3 in the third column.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>)"
         "<table:table table:name=\"Orders\">" +
         row(cell("Nr") + cell("Name") + cell("Price")) +
         row(number("1") + cell("Apple") + number("0.5")) +
         row(number("2") + "<table:table-cell/>" + number("3")) +
         "</table:table><table:table table:name=\"Routes\">" + row(cell("Rit") + cell("Filiaal")) +
         row(number("12") + cell("Noord")) +
         "</table:table></office:spreadsheet></office:body></office:document>";
}

// Errors from readSync pass through to the caller; the broken record test depends on that to check
// the message.
Spreadsheet readBook(const std::filesystem::path& file) {
  Spreadsheet book(file);
  book.readSync();
  return book;
}

TEST(LibreOfficeXlsxTest, CsvSavedAsXlsxReadsBackCellByCell) {
  kvtest::TempDir dir;
  // 2024-03-01 is day 45352: 2024-01-01 is 45292, and the 31 days of January and 29 of February
  // come on top. The last row ends in a separator, so its date is blank.
  auto csv = dir.write("dated.csv",
                       "Nr,Name,Price,Date\n"
                       "1,Apple,0.5,2024-03-01\n"
                       "2,,3,\n");
  auto book = readBook(kvtest::convertWithLibreOffice(csv, "xlsx", dir.path()));
  // The sheet takes its name from dated.csv, and the assertion stops the test before the data of a
  // wrong or absent sheet is looked at.
  ASSERT_EQ(book.getSheets(), (std::vector<std::string>{"dated"}));
  // The date carries a custom number format, which is read as its serial day number.
  EXPECT_EQ(book.getFirstSheet().data, (SheetRows{{"Nr", "Name", "Price", "Date"},
                                                  {"1", "Apple", "0.5", "45352"},
                                                  {"2", "", "3", ""}}));
}

TEST(LibreOfficeXlsxTest, TwoSheetsSavedAsXlsxAndOds) {
  kvtest::TempDir dir;
  auto fods = dir.write("two.fods", twoSheetFods());
  // Both files come from the same flat document, so one set of expectations must hold for both;
  // the trace tells which format failed.
  for (const char* format : {"xlsx", "ods"}) {
    SCOPED_TRACE(format);
    auto book = readBook(kvtest::convertWithLibreOffice(fods, format, dir.path()));
    ASSERT_EQ(book.getSheets(), (std::vector<std::string>{"Orders", "Routes"}));
    // The empty name cell is kept as an empty text, so 3 stays under Price and does not move left.
    EXPECT_EQ(book.getSheet("Orders").data,
              (SheetRows{{"Nr", "Name", "Price"}, {"1", "Apple", "0.5"}, {"2", "", "3"}}));
    // Routes is two cells wide although Orders has three: the width is settled for each sheet by
    // itself.
    EXPECT_EQ(book.getSheet("Routes").data, (SheetRows{{"Rit", "Filiaal"}, {"12", "Noord"}}));
  }
}

TEST(LibreOfficeXlsxTest, SameDataInEveryFormatGivesTheSameSheet) {
  kvtest::TempDir dir;
  auto csv = dir.write("orders.csv", kOrdersCsv);
  // "Pear, green" needs no quotes here because a comma does not separate fields in this file. The
  // tab that ends row 2 keeps its blank fifth field.
  const std::string tsv =
      "Nr\tName\tQty\tPrice\tNote\n"
      "1\tApple\t10\t0.5\tfresh\n"
      "2\t\t3\t12.25\t\n"
      "3\tPear, green\t7\t1.5\tend\n";
  auto tsvFile = dir.write("orders.tsv", tsv);
  // The first two files are read as written by the test; the other two pass through LibreOffice
  // first. They share one directory but differ in extension, so none overwrites another.
  const std::filesystem::path files[] = {csv, tsvFile,
                                         kvtest::convertWithLibreOffice(csv, "ods", dir.path()),
                                         kvtest::convertWithLibreOffice(csv, "xlsx", dir.path())};
  // The trace shows the file name, whose extension is what sets the four cases apart.
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_EQ(readBook(file).getFirstSheet().data, kOrders);
  }
}

TEST(LibreOfficeXlsxTest, FillColoursAndSemicolonExportsReadAsShown) {
  kvtest::TempDir dir;
  // The style ce1 is set on one cell, the one with "Noord; 3". Both that cell and the second
  // heading hold a semicolon, which matters for the semicolon export further down.
  auto fods =
      dir.write("shown.fods",
                R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:automatic-styles>
<style:style style:name="ce1" style:family="table-cell"><style:table-cell-properties
 fo:background-color="#ffcc00"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Shown">)" +
                    row(cell("Filiaal") + cell("Naam; adres")) +
                    row(number("12") + "<table:table-cell table:style-name=\"ce1\" "
                                       "office:value-type=\"string\"><text:p>Noord; 3</text:p>"
                                       "</table:table-cell>") +
                    "</table:table></office:spreadsheet></office:body></office:document>");
  // The cell's visible colour, however the program stores it in each format.
  for (const char* format : {"xlsx", "ods"}) {
    SCOPED_TRACE(format);
    auto book = readBook(kvtest::convertWithLibreOffice(fods, format, dir.path()));
    const Sheet& sheet = book.getFirstSheet();
    // Checked with ASSERT so that the style lookup after it runs only when the sheet has the
    // expected shape.
    ASSERT_EQ(sheet.data, (SheetRows{{"Filiaal", "Naam; adres"}, {"12", "Noord; 3"}}));
    // Row and column count from 0, so this is "Noord; 3". The colour reads as alpha, red, green,
    // blue in capitals: #ffcc00 becomes FF for opaque followed by FFCC00.
    EXPECT_EQ(sheet.style.at(1).at(1).backgroundColor, "FFFFCC00");
  }
  // LibreOffice's own semicolon export, every text cell quoted.
  auto csv = kvtest::convertWithLibreOffice(
      fods, "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true", dir.path());
  // Looks at the raw export first: the semicolon must really sit inside quotes there, or the read
  // below would not test a separator within a quoted field.
  EXPECT_NE(kvtest::readFile(csv).find("\"Noord; 3\""), std::string::npos);
  // Had the quoted semicolons been taken as separators, each row would have come out with three
  // cells in place of two.
  EXPECT_EQ(readBook(csv).getFirstSheet().data,
            (SheetRows{{"Filiaal", "Naam; adres"}, {"12", "Noord; 3"}}));
}

// LibreOffice's semicolon export, every text cell quoted, of a sheet whose cell holds a line
// break; then a record below it broken by hand. The error tells the broken record's line.
TEST(LibreOfficeXlsxTest, SemicolonExportWithALineBreakTellsTheBrokenRecordsLine) {
  kvtest::TempDir dir;
  // The cell beside 2 holds two paragraphs, Zuid and Oost, which the export writes as one quoted
  // field with a line feed in it.
  auto fods = dir.write(
      "verdeling.fods",
      R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>)"
      "<table:table table:name=\"Verdeling\">" +
          row(cell("Filiaal") + cell("Naam")) + row(number("1") + cell("Noord")) +
          row(number("2") + "<table:table-cell office:value-type=\"string\"><text:p>Zuid</text:p>"
                            "<text:p>Oost</text:p></table:table-cell>") +
          row(number("3") + cell("West")) +
          "</table:table></office:spreadsheet></office:body></office:document>");
  // In the filter options 59 is the character code of the semicolon and 34 that of the double
  // quote.
  auto csv = kvtest::convertWithLibreOffice(
      fods, "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true", dir.path());
  std::string text = kvtest::readFile(csv);
  // The exact text matters, because the edit below counts from its end: the last two characters
  // must be the closing quote of West and the line feed.
  ASSERT_EQ(text, "\"Filiaal\";\"Naam\"\n1;\"Noord\"\n2;\"Zuid\nOost\"\n3;\"West\"\n");
  // A line break inside a quoted CSV field is read as the text "&crlf;", not as a line feed
  // character.
  EXPECT_EQ(
      readBook(csv).getFirstSheet().data,
      (SheetRows{{"Filiaal", "Naam"}, {"1", "Noord"}, {"2", "Zuid&crlf;Oost"}, {"3", "West"}}));

  // The closing quote of line 5 lost, as a hand edit may lose it.
  text.erase(text.size() - 2, 1);
  // Written under a new name, so the message checked below must carry the path of this file.
  auto broken = dir.write("broken.csv", text);
  // ADD_FAILURE records a failure without throwing, so the catch below does not swallow it when
  // the read wrongly succeeds.
  try {
    readBook(broken);
    ADD_FAILURE() << "read without error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "'" + broken.string() + "', line 5: incomplete or invalid last row");
  }
}

}  // namespace
}  // namespace vx
