/*
 * Checks how ODS archives are decoded into tables of texts and styles, and how broken ones are
 * refused. Small helpers build the input from the inside out: cells go into rows, rows into a
 * table, tables into content.xml, and that into a ZIP held in memory. The results are then read
 * through SpreadsheetDecoder::decodeBytes, or through Spreadsheet where the file name matters. The
 * later tests turn to limits: repeat counts, copied text and the size recorded for an entry, each
 * of which lets a small file ask for a great deal of memory.
 */
#include "ods_decoder.hpp"

#include <gtest/gtest.h>

#include "decoded_text.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "zip_builder.hpp"

namespace vx {
namespace {

using kvtest::Texts;

// Must match the archive's mimetype entry exactly; a case below adds one line feed and expects a
// refusal.
const char kMime[] = "application/vnd.oasis.opendocument.spreadsheet";

// Both arguments are inserted as they are, so they must be well-formed markup and use the prefixes
// declared here. The styles stand before the body, as in a real document.
std::string content(const std::string& tables, const std::string& styles = "") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0">)"
         "<office:automatic-styles>" +
         styles + "</office:automatic-styles><office:body><office:spreadsheet>" + tables +
         "</office:spreadsheet></office:body></office:document-content>";
}

// Two entries are enough for a readable file: mimetype, which selects the ODS decoder, and
// content.xml, which holds the data.
std::string ods(const std::string& tables, const std::string& styles = "") {
  return kvtest::makeZip({{"mimetype", kMime}, {"content.xml", content(tables, styles)}});
}

std::string table(const std::string& name, const std::string& rows) {
  return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

// The text may hold markup of its own, such as text:s, so a literal < has to be passed as &lt;.
// The attributes follow the tag name directly and must start with a space.
std::string textCell(const std::string& text, const std::string& attrs = "") {
  return "<table:table-cell" + attrs + "><text:p>" + text + "</text:p></table:table-cell>";
}

const char kEmptyCell[] = "<table:table-cell/>";

// Decodes one table and looks it up by the same name. The result is returned by value, so it
// outlives the decoder made here.
Texts decodeOne(const std::string& rows, const std::string& name = "S") {
  auto decoder = SpreadsheetDecoder::decodeBytes(ods(table(name, rows)));
  return kvtest::texts(kvtest::table(*decoder, name));
}

TEST(OdsDecoderTest, ReadsValuesByTheirType) {
  // The formula cells use the raw string delimiter ~ because TRUE()" contains the two characters
  // that would end a plain raw string. The second date is 13:05 at two hours ahead of UTC, which
  // makes 11:05 and a final Z; the first has no zone and gets none.
  const std::string row =
      "<table:table-row>" + textCell("text") +
      R"(<table:table-cell office:value-type="float" office:value="3"/>)"
      R"(<table:table-cell office:value-type="percentage" office:value="0.25"/>)"
      R"(<table:table-cell office:value-type="currency" office:value="2.0"/>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="TRUE"/>)"
      R"~(<table:table-cell office:value-type="float" office:value="1" table:formula="of:=TRUE()"/>)~"
      R"~(<table:table-cell office:value-type="float" office:value="0" table:formula="of:=FALSE()"/>)~"
      R"(<table:table-cell office:value-type="date" office:date-value="2024-03-01"/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2024-07-01T13:05:00.5+02:00"/>)"
      R"(<table:table-cell office:value-type="time" office:time-value="PT01H30M15S"/>)"
      "</table:table-row>";
  // The typed attribute supplies the text, as most of these cells have no paragraph: 2.0 stays a
  // real number, TRUE turns to lower case, and PT01H30M15S becomes a clock time.
  EXPECT_EQ(decodeOne(row),
            (Texts{{"text", "3", "0.25", "2.0", "true", "true", "0", "2024-03-01T00:00:00.000",
                    "2024-07-01T11:05:00.500Z", "01:30:15"}}));
}

TEST(OdsDecoderTest, DateTexts) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  };
  // A zone offset is subtracted to reach UTC: 00:30 at -01:30 is 02:00, and 00:30 at +01 falls on
  // the day before, 29 February in a leap year. Digits past milliseconds are cut off, so .1234
  // gives .123. A year before 0 is written with a sign and six digits.
  const Case cases[] = {
      {"2024-03-01", "2024-03-01T00:00:00.000"},
      {"20240301", "2024-03-01T00:00:00.000"},
      {"2024-03-01T13:05", "2024-03-01T13:05:00.000"},
      {"2024-03-01T13:05:09.1234", "2024-03-01T13:05:09.123"},
      {"2024-03-01 0105", "2024-03-01T01:05:00.000"},
      {"2024-03-01T00:30:00Z", "2024-03-01T00:30:00.000Z"},
      {"2024-03-01T00:30:00-0130", "2024-03-01T02:00:00.000Z"},
      {"2024-03-01T00:30:00+01", "2024-02-29T23:30:00.000Z"},
      {"-0044-03-15", "-000044-03-15T00:00:00.000"},
      {"2024-3-1", nullptr},
      {"2024-03-01T", nullptr},
      {"2024-03-01T12:00:00.", nullptr},
      {"2024-03-01X", nullptr},
      {"tomorrow", nullptr},
      {"", nullptr},
  };
  // The trace gives the input text, since the cases carry no names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.expected) {
      EXPECT_EQ(odsDateText(c.text), c.expected);
    } else {
      EXPECT_THROW(odsDateText(c.text), FormatException);
    }
  }
}

TEST(OdsDecoderTest, ParagraphTextKeepsSpacesTabsAndLineBreaks) {
  // text:s stands for as many spaces as text:c says, here three, and for one without it. Separate
  // paragraphs in a cell are joined by a line feed, and a span adds nothing but its content. The
  // empty paragraph gives an empty text.
  const std::string row =
      "<table:table-row>" + textCell("a<text:s text:c=\"3\"/>b<text:tab/>c<text:line-break/>d") +
      textCell("x <text:span>y<text:s/></text:span>z") +
      "<table:table-cell><text:p>a</text:p><text:p>b</text:p></table:table-cell>"
      "<table:table-cell><text:p/></table:table-cell>" +
      textCell("1&lt;2") + "</table:table-row>";
  EXPECT_EQ(decodeOne(row), (Texts{{"a   b\tc\nd", "x y z", "a\nb", "", "1<2"}}));
}

TEST(OdsDecoderTest, ExpandsRepeatsUpToTheLastValue) {
  // The three copies of x set the width at 3, and the 1000 empty cells after them are dropped. The
  // two empty rows are kept because y follows them. The 1048000 empty rows at the end have no
  // value after them and add nothing, so four rows remain.
  const std::string rows =
      "<table:table-row>" + textCell("x", " table:number-columns-repeated=\"3\"") +
      "<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
      "<table:table-row>" +
      textCell("y") +
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048000\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";
  EXPECT_EQ(decodeOne(rows), (Texts{{"x", "x", "x"}, {"", "", ""}, {"", "", ""}, {"y", "", ""}}));
}

TEST(OdsDecoderTest, BackgroundColoursComeFromCellStyles) {
  // One style sets a colour. The others each leave the cell without one in a different way: a
  // transparent background, no background property, and a style of the column family, which does
  // not apply to a cell even though the cell names it.
  const std::string styles =
      R"(<style:style style:name="red" style:family="table-cell">)"
      R"(<style:table-cell-properties fo:background-color="#ff0000"/></style:style>)"
      R"(<style:style style:name="clear" style:family="table-cell">)"
      R"(<style:table-cell-properties fo:background-color="transparent"/></style:style>)"
      R"(<style:style style:name="plain" style:family="table-cell">)"
      R"(<style:table-cell-properties/></style:style>)"
      R"(<style:style style:name="co1" style:family="table-column"/>)";
  const std::string rows = "<table:table-row>" + textCell("a", " table:style-name=\"red\"") +
                           textCell("b", " table:style-name=\"clear\"") +
                           textCell("c", " table:style-name=\"plain\"") +
                           textCell("d", " table:style-name=\"co1\"") + "</table:table-row>";
  auto decoder = SpreadsheetDecoder::decodeBytes(ods(table("S", rows), styles));
  const auto& t = kvtest::table(*decoder, "S");
  // Guards the indexing below, which would read past the end if the row had no styles.
  ASSERT_EQ(t.styles.size(), 1u);
  // #ff0000 gains an opaque alpha of FF in front and is written in capitals.
  EXPECT_EQ(t.styles[0][0].backgroundColor, "FFFF0000");
  // The style says nothing of alignment, so a coloured cell still gets the default.
  EXPECT_EQ(t.styles[0][0].align, "left");
  // Column 0 is the red cell; the rest must equal the default style as a whole, not just in
  // colour.
  for (int c = 1; c < 4; ++c) EXPECT_EQ(t.styles[0][c], Style::defaultStyle()) << c;
}

TEST(OdsDecoderTest, TablesInDocumentOrderAndSameNameReplaces) {
  // The name " B " is trimmed, so the first and third tables clash.
  const std::string tables =
      table(" B ", "<table:table-row>" + textCell("b1") + "</table:table-row>") +
      table("A", "<table:table-row>" + textCell("a") + "</table:table-row>") +
      table("B", "<table:table-row>" + textCell("b2") + "</table:table-row>") +
      table("Empty", "<table:table-row>" + std::string(kEmptyCell) + "</table:table-row>");
  auto decoder = SpreadsheetDecoder::decodeBytes(ods(tables));
  // The replaced table keeps the place of the first "B", ahead of "A", while its rows come from
  // the later one.
  EXPECT_EQ(decoder->tables().keys(), (std::vector<std::string>{"B", "A", "Empty"}));
  EXPECT_EQ(kvtest::texts(kvtest::table(*decoder, "B")), (Texts{{"b2"}}));
  // A table without any value is still listed, but with no rows and no columns, even though its
  // markup holds one empty cell.
  const auto& empty = kvtest::table(*decoder, "Empty");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.maxCols, 0u);
}

TEST(OdsDecoderTest, KeepsInnerEmptyRowsAndColumns) {
  // Empty cells count when a value comes later in the row or in a later row. The first row is
  // therefore kept, and v in the second column makes each row two cells wide, so w gets an empty
  // cell after it.
  const std::string rows = "<table:table-row>" + std::string(kEmptyCell) + "</table:table-row>" +
                           "<table:table-row>" + kEmptyCell + textCell("v") +
                           "</table:table-row><table:table-row>" + textCell("w") +
                           "</table:table-row>";
  EXPECT_EQ(decodeOne(rows), (Texts{{"", ""}, {"", "v"}, {"w", ""}}));
}

TEST(SpreadsheetDecoderTest, RefusesOtherArchivesAndBrokenInput) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // a part of the error text
  };
  // A valid file, which the truncated case cuts in half; the end of a ZIP holds its directory, so
  // the half can no longer be opened.
  const std::string good =
      ods(table("S", "<table:table-row>" + textCell("x") + "</table:table-row>"));
  // A few bytes of markup ask for 10^9 filled rows, so the count has to be refused before the rows
  // are made.
  const std::string hugeRepeat =
      ods(table("S", "<table:table-row table:number-rows-repeated=\"1000000000\">" + textCell("x") +
                         "</table:table-row>"));
  // The same along a row, where the limit is 16384 columns.
  const std::string hugeCells = ods(table(
      "S", "<table:table-row>" + textCell("x", " table:number-columns-repeated=\"1000000000\"") +
               "</table:table-row>"));
  // The repeated rows are empty, but a value follows, so they can't be dropped as trailing rows
  // and count towards the limit.
  const std::string hugeMiddle =
      ods(table("S",
                "<table:table-row table:number-rows-repeated=\"1000000000\"/>"
                "<table:table-row>" +
                    textCell("x") + "</table:table-row>"));
  // The cases run from the outside in: the kind of archive, the ZIP itself, the XML, then repeat
  // counts, attributes and styles. Each message part is specific enough to show that the input
  // failed at the intended check and not at an earlier one.
  const Case cases[] = {
      {"text document",
       kvtest::makeZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                        {"xl/workbook.xml", "<workbook/>"}}),
       "Spreadsheet format unsupported"},
      {"mimetype with a line feed", kvtest::makeZip({{"mimetype", std::string(kMime) + "\n"}}),
       "Spreadsheet format unsupported"},
      {"neither mimetype nor workbook", kvtest::makeZip({{"a.txt", "a"}}),
       "Spreadsheet format unsupported"},
      {"not a zip", "Nr;Name\n1;a\n", "Not a readable ZIP archive"},
      {"empty bytes", "", "Not a readable ZIP archive"},
      {"truncated zip", good.substr(0, good.size() / 2), "ZIP"},
      {"no content.xml", kvtest::makeZip({{"mimetype", kMime}}), "no content.xml"},
      {"broken xml", kvtest::makeZip({{"mimetype", kMime}, {"content.xml", "<a><b></a>"}}),
       "not well-formed"},
      {"empty content", kvtest::makeZip({{"mimetype", kMime}, {"content.xml", ""}}), "content.xml"},
      {"not utf-8", kvtest::makeZip({{"mimetype", kMime}, {"content.xml", "<a>\xE9</a>"}}),
       "not UTF-8"},
      {"rows repeated 10^9", hugeRepeat, "more than 1048576 rows"},
      {"empty rows repeated 10^9 before a value", hugeMiddle, "more than 1048576 rows"},
      {"cells repeated 10^9", hugeCells, "more than 16384 columns"},
      {"table without name",
       ods("<table:table><table:table-row>" + textCell("x") + "</table:table-row></table:table>"),
       "table:name"},
      {"float without value",
       ods(table(
           "S",
           R"(<table:table-row><table:table-cell office:value-type="float"/></table:table-row>)")),
       "office:value"},
      {"unreadable number",
       ods(table(
           "S",
           R"(<table:table-row><table:table-cell office:value-type="float" office:value="x"/></table:table-row>)")),
       "Invalid number"},
      {"bad date",
       ods(table(
           "S",
           R"(<table:table-row><table:table-cell office:value-type="date" office:date-value="yesterday"/></table:table-row>)")),
       "Invalid date"},
      {"bad repeat",
       ods(table("S", "<table:table-row table:number-rows-repeated=\"two\">" + textCell("x") +
                          "</table:table-row>")),
       "table:number-rows-repeated is not a whole number in table 'S'"},
      {"bad cell repeat",
       ods(table("S", "<table:table-row>" +
                          textCell("x", " table:number-columns-repeated=\"abc\"") +
                          "</table:table-row>")),
       "table:number-columns-repeated is not a whole number in table 'S'"},
      // A row or cell repeated fewer than once stands for nothing: the file is broken, also
      // where the count sits on trailing empty rows and cells that are never expanded.
      {"row repeated 0 times",
       ods(table("S", "<table:table-row table:number-rows-repeated=\"0\">" + textCell("x") +
                          "</table:table-row>")),
       "table:number-rows-repeated is 0 in table 'S'; it must be at least 1"},
      {"cell repeated -1 times",
       ods(table("S", "<table:table-row>" + textCell("x", " table:number-columns-repeated=\"-1\"") +
                          "</table:table-row>")),
       "table:number-columns-repeated is -1 in table 'S'"},
      {"trailing empty row repeated 0 times",
       ods(table("S",
                 "<table:table-row>" + textCell("x") +
                     "</table:table-row>"
                     "<table:table-row "
                     "table:number-rows-repeated=\"0\"><table:table-cell/></table:table-row>")),
       "table:number-rows-repeated is 0"},
      {"trailing empty cell repeated 0 times",
       ods(table("S",
                 "<table:table-row>" + textCell("x") +
                     "<table:table-cell table:number-columns-repeated=\"0\"/></table:table-row>")),
       "table:number-columns-repeated is 0"},
      {"style without family",
       ods(table("S", "<table:table-row>" + textCell("x") + "</table:table-row>"),
           "<style:style style:name=\"a\"/>"),
       "style:family"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Catches the common base class, because the refusals differ in type; here the message is what
    // counts. ADD_FAILURE does not throw, so a wrong success is still reported.
    try {
      SpreadsheetDecoder::decodeBytes(c.bytes);
      ADD_FAILURE() << "decoded without error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SpreadsheetDecoderTest, ABrokenRepeatCountNamesTheFile) {
  kvtest::TempDir dir;
  // Written to disk, because decodeBytes gets bare bytes and has no path to put in a message.
  const auto file = dir.write(
      "verdeling.ods", ods(table("Week 12", "<table:table-row table:number-rows-repeated=\"0\">" +
                                                textCell("x") + "</table:table-row>")));
  Spreadsheet book(file);
  try {
    book.readSync();
    ADD_FAILURE() << "read without error";
  } catch (const SpreadsheetFormatError& e) {
    // The message is the decoder's own text with the quoted path in front, and it names the table
    // as well.
    EXPECT_EQ(std::string(e.what()), "'" + file.string() +
                                         "': table:number-rows-repeated is 0 in table 'Week 12'; "
                                         "it must be at least 1");
  }
  // A failed read must leave no half-filled sheets behind.
  EXPECT_TRUE(book.isEmpty());
}

TEST(SpreadsheetDecoderTest, RepeatedAndSharedTextsAreCapped) {
  // 2^20 characters, one MiB of text.
  const std::string mib(std::size_t{1} << 20, 'x');
  // One text of 1 MiB copied into 300 cells would take 300 MiB.
  const std::string repeatedCell =
      ods(table("S", "<table:table-row>" + textCell(mib, " table:number-columns-repeated=\"300\"") +
                         "</table:table-row>"));
  // 300 columns are well below the limit of 16384, so it is the total amount of copied text that
  // has to cause this error.
  EXPECT_THROW(SpreadsheetDecoder::decodeBytes(repeatedCell), SpreadsheetLimitError);
  // The same amount of text, now copied by rows: 301 rows are far below 1048576, so the row limit
  // can't be what refuses it.
  const std::string repeatedRow = ods(table(
      "S", "<table:table-row table:number-rows-repeated=\"300\">" + textCell(mib) +
               "</table:table-row><table:table-row>" + textCell("end") + "</table:table-row>"));
  EXPECT_THROW(SpreadsheetDecoder::decodeBytes(repeatedRow), SpreadsheetLimitError);
}

// Sets the uncompressed size recorded for `name` in both of its ZIP headers.
void claimSize(std::string& zip, const std::string& name, std::uint32_t size) {
  // Writes the four bytes lowest first, as ZIP stores numbers: 300 MiB is 0x12C00000 and becomes
  // 00 00 C0 12.
  auto put = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  };
  // Local headers: the name starts 30 bytes after the signature and the uncompressed size stands
  // at 22. The step of one after each match moves the search on, or it would find the same
  // signature for ever.
  for (std::size_t at = 0; (at = zip.find("PK\x03\x04", at)) != std::string::npos; ++at) {
    if (zip.compare(at + 30, name.size(), name) == 0) put(at + 22);
  }
  // Entries of the central directory have longer headers, with the name at 46 and the size at 24.
  // Both records are changed so that they agree, whichever one a reader consults.
  for (std::size_t at = 0; (at = zip.find("PK\x01\x02", at)) != std::string::npos; ++at) {
    if (zip.compare(at + 46, name.size(), name) == 0) put(at + 24);
  }
}

TEST(SpreadsheetDecoderTest, EntryLargerThanTheLimitIsRefusedBeforeUnpacking) {
  std::string bytes = kvtest::makeZip({{"mimetype", kMime}, {"content.xml", "<a/>"}});
  // The entry really holds four characters, so an error about size can come from the recorded 300
  // MiB alone.
  claimSize(bytes, "content.xml", 300u << 20);
  try {
    SpreadsheetDecoder::decodeBytes(bytes);
    ADD_FAILURE() << "decoded without error";
  } catch (const SpreadsheetLimitError& e) {
    // The message has to state the limit: 268435456 bytes, which is 256 MiB.
    EXPECT_NE(std::string(e.what()).find("268435456"), std::string::npos) << e.what();
  }
}

TEST(SpreadsheetDecoderTest, ChoiceFollowsTheContentNotTheName) {
  // A workbook entry does not matter when the mimetype says ODS.
  auto decoder = SpreadsheetDecoder::decodeBytes(kvtest::makeZip(
      {{"mimetype", kMime},
       {"xl/workbook.xml", "<workbook/>"},
       {"content.xml",
        content(table("S", "<table:table-row>" + textCell("o") + "</table:table-row>"))}}));
  // The cell comes from content.xml, which shows that the ODS decoder was chosen although a
  // workbook entry stands before it in the archive.
  EXPECT_EQ(kvtest::texts(kvtest::table(*decoder, "S")), (Texts{{"o"}}));
}

}  // namespace
}  // namespace vx
