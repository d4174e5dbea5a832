/*
 * Builds workbooks in memory and checks the tables of texts and styles that decoding gives. Rows
 * reach the decoder in slices along one of two ways: plain markup is read directly, anything else
 * goes through the XML parser, and some tests send the same content both ways and demand equal
 * results and equal errors. Cells become texts by type and number format, get a background from
 * their fill and are placed by their references. The tests near the end cover broken parts and the
 * limits on rows, columns and copied text.
 */
#include "xlsx_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <typeinfo>

#include "decoded_text.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "worksheet_rows.hpp"
#include "xlsx_fixture.hpp"
#include "zip_builder.hpp"

namespace vx {
namespace {

using kvtest::Texts;
using kvtest::XlsxFixture;

// Makes the archive and decodes it in one go. Faults in the rows come out of this call and not of
// a later look at the table, which the test on the text limit relies on.
std::unique_ptr<SpreadsheetDecoder> decode(const XlsxFixture& f) {
  return SpreadsheetDecoder::decodeBytes(f.bytes());
}

// Decodes one sheet S down to its bare texts, without trimming or line break markers, as no Sheet
// is involved. The result owns its strings, so it stays valid after the decoder is destroyed on
// return.
Texts decodeRows(const std::string& rows, const std::string& styles = "",
                 const std::string& shared = "") {
  XlsxFixture f{.sheets = {{"S", rows}}, .styles = styles, .sharedStrings = shared};
  auto decoder = decode(f);
  return kvtest::texts(kvtest::table(*decoder, "S"));
}

TEST(XlsxDecoderTest, ReadsValuesByCellType) {
  const std::string shared =
      "<si><t>plain</t></si><si><r><t>rich </t></r><r><t>runs</t></r></si>"
      "<si><t>a\r\nb</t><rPh><t>ph</t></rPh></si>";
  // Shared strings are counted from 0, so index 1 is the one in two runs, joined to "rich runs".
  // Index 2 has its CR LF reduced to LF, as XML prescribes, and its phonetic text added. In H1 the
  // word true gives false, as it is the 1 in G1 that counts. A formula cell shows its stored
  // result, and an empty text when there is none, as in K1.
  const std::string row =
      R"(<row r="1"><c r="A1"><v>3</v></c><c r="B1"><v>0.5</v></c><c r="C1"><v>1E-3</v></c>)"
      R"(<c r="D1" t="s"><v>1</v></c><c r="E1" t="s"><v>2</v></c>)"
      R"(<c r="F1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)"
      R"(<c r="G1" t="b"><v>1</v></c><c r="H1" t="b"><v>true</v></c>)"
      R"(<c r="I1" t="str"><f>A1</f><v>calc</v></c><c r="J1" t="e"><v>#DIV/0!</v></c>)"
      R"(<c r="K1"><f>A1*2</f></c><c r="L1"><v>-7</v></c></row>)";
  EXPECT_EQ(decodeRows(row, "", shared),
            (Texts{{"3", "0.5", "0.001", "rich runs", "a\nbph", "inline", "true", "false", "calc",
                    "#DIV/0!", "", "-7"}}));
}

TEST(XlsxDecoderTest, NumberFormatsTurnValuesIntoTextsDatesAndTimes) {
  const std::string numFmts =
      R"(<numFmt numFmtId="164" formatCode="0.0"/><numFmt numFmtId="165" formatCode="d-mmm-yyyy"/>)"
      R"(<numFmt numFmtId="166" formatCode="@"/><numFmt numFmtId="167" formatCode="dd/mm/yyyy"/>)"
      R"(<numFmt numFmtId="168" formatCode="hh:mm:ss"/><numFmt numFmtId="169" formatCode="#,##0.00"/>)"
      R"(<numFmt numFmtId="170"/>)";
  // Cell formats 0..9: General, 0.0, custom date, text, dd/mm/yyyy, hh:mm:ss, #0, 14, 21, no code.
  const std::string xfs =
      R"(<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/>)"
      R"(<xf numFmtId="167"/><xf numFmtId="168"/><xf numFmtId="169"/><xf numFmtId="14"/>)"
      R"(<xf numFmtId="21"/><xf numFmtId="170"/>)";
  // A cell's s is a position in the list of cell formats, and that entry names a number format by
  // id: s=4 leads to id 167 and so to dd/mm/yyyy.
  const std::string styles = kvtest::stylesPart(numFmts, "", xfs);
  struct Case {
    const char* name;
    int format;
    const char* value;
    const char* expected;
  };
  // Day 0 is 1899-12-30, so -1 falls one day earlier and 45352 on 1 March 2024. The fraction is
  // the time of day: 0.75 of 24 hours is 18:00, and 1.75 gives the same once the whole day is
  // dropped. The code d-mmm-yyyy is not taken as a date, so its value stays a number. With the
  // text code 007 keeps its zeros.
  const Case cases[] = {
      {"general", 0, "2.50", "2.5"},
      {"one decimal, whole value", 1, "4", "4"},
      {"one decimal keeps more decimals", 1, "4.25", "4.25"},
      {"custom date code is not a date", 2, "45352", "45352"},
      {"text code keeps the text", 3, "007", "007"},
      {"dd/mm/yyyy is a date", 4, "45352", "2024-03-01T00:00:00.000"},
      {"hh:mm:ss is a time", 5, "0.75", "18:00:00"},
      {"#0 code is a number", 6, "1234.5", "1234.5"},
      {"built-in date", 7, "45352", "2024-03-01T00:00:00.000"},
      {"built-in date in summer", 7, "45474.25", "2024-07-01T06:00:00.000"},
      {"built-in date before the epoch", 7, "-1", "1899-12-29T00:00:00.000"},
      {"built-in time", 8, "0.5", "12:00:00"},
      {"built-in time drops whole days", 8, "1.75", "18:00:00"},
      {"format without code goes by its id", 9, "12", "12"},
  };
  // Dates must not move with the zone or its summer time.
  const char* savedTz = std::getenv("TZ");
  // This zone is one hour ahead of UTC in winter and two in summer, so a value that passed through
  // local time could shift, and 45474.25 would no longer come out as 06:00. tzset makes the C
  // library take over the new setting.
  setenv("TZ", "Europe/Amsterdam", 1);
  tzset();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = "<row r=\"1\"><c r=\"A1\" s=\"" + std::to_string(c.format) + "\"><v>" +
                            c.value + "</v></c></row>";
    EXPECT_EQ(decodeRows(row, styles), (Texts{{c.expected}}));
  }
  setenv("TZ", savedTz ? savedTz : "UTC", 1);
  tzset();
}

TEST(XlsxDecoderTest, CellReferences) {
  // The pair is column first, row second, both counted from 1. Letters are digits in base 26 with
  // A as 1 and no zero: AZ is 1*26+26 = 52, BA is 2*26+1 = 53, and XFD is 24*676+6*26+4 = 16384,
  // the last column a sheet may have. Lower case counts the same.
  EXPECT_EQ(cellCoordsFromCellId("B12"), (std::pair<std::int64_t, std::int64_t>{2, 12}));
  EXPECT_EQ(cellCoordsFromCellId("c5"), (std::pair<std::int64_t, std::int64_t>{3, 5}));
  EXPECT_EQ(cellCoordsFromCellId("AA7").first, 27);
  EXPECT_EQ(lettersToNumeric("Z"), 26);
  EXPECT_EQ(lettersToNumeric("AZ"), 52);
  EXPECT_EQ(lettersToNumeric("BA"), 53);
  EXPECT_EQ(lettersToNumeric("XFD"), 16384);
  // Letters without a row number are refused, not read as row 0.
  EXPECT_THROW(cellCoordsFromCellId("A"), FormatException);
}

// Gaps in the row and cell numbers are filled with empty texts: D2 leaves B and C empty between 1
// and 4. The width comes from cells with a value, so F11 neither widens the table beyond four
// columns nor keeps row 11.
TEST(XlsxDecoderTest, RowAndCellNumbersPlaceValues) {
  const std::string rows = R"(<row r="2"><c r="A2"><v>1</v></c><c r="D2"><v>4</v></c></row>)"
                           R"(<row r="5"><c r="A5"/></row>)"
                           R"(<row r="10"><c r="B10"><v>9</v></c></row>)"
                           R"(<row r="11"><c r="F11"/></row>)";
  // Row 2 at index 1; the empty row 5 is appended at index 2; row 10 lands at index 9.
  Texts expected(10, std::vector<std::string>(4));
  expected[1] = {"1", "", "", "4"};
  expected[9] = {"", "9", "", ""};
  EXPECT_EQ(decodeRows(rows), expected);
}

TEST(XlsxDecoderTest, FillColoursBecomeCellBackgrounds) {
  // The file's palette of 56 colours follows the 64 default ones.
  std::string palette = "<colors><indexedColors>";
  // The numbers 10 to 65 have two digits each, so every entry is a full eight-digit colour. The
  // first is FF010210 and answers to index 64.
  for (int i = 0; i < 56; ++i)
    palette += "<rgbColor rgb=\"FF0102" + std::to_string(10 + i) + "\"/>";
  palette += "</indexedColors></colors>";
  const std::string fills =
      R"(<fill><patternFill patternType="none"/></fill>)"
      R"(<fill><patternFill patternType="gray125"/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor indexed="64"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FF00FF00"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><bgColor rgb="FFFFFF00"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><bgColor indexed="64"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><bgColor indexed="2"/></patternFill></fill>)";
  std::string xfs;
  // Format i points to fill i. The eighth format has the word true as its fill id, which is taken
  // as 1: hence gray125 in column H.
  for (int i = 0; i < 7; ++i) xfs += "<xf numFmtId=\"0\" fillId=\"" + std::to_string(i) + "\"/>";
  xfs += R"(<xf numFmtId="0" fillId="true"/>)";
  std::string row = "<row r=\"1\">";
  for (int i = 0; i < 8; ++i) {
    row += "<c r=\"" + std::string(1, char('A' + i)) + "1\" s=\"" + std::to_string(i) +
           "\"><v>1</v></c>";
  }
  // I1 names no format and must come out white, the default.
  row += R"(<c r="I1"><v>1</v></c></row>)";
  // Decodes the same row with a given colours section, to compare the backgrounds with and without
  // the file's own palette.
  auto backgrounds = [&](const std::string& colors) {
    XlsxFixture f{.sheets = {{"S", row}},
                  .styles = kvtest::stylesPart("", fills, xfs, true, colors)};
    auto decoder = decode(f);
    std::vector<std::string> result;
    for (const Style& s : kvtest::table(*decoder, "S").styles.at(0)) {
      result.push_back(s.backgroundColor);
    }
    return result;
  };
  // A solid fill shows its "fgColor" (as LibreOffice and XLSX libraries write it); without
  // one, the "bgColor". Index 64 lies beyond the default palette: its text "64" is an integer
  // text, so white.
  EXPECT_EQ(backgrounds(""),
            (std::vector<std::string>{"FFFFFFFF", "gray125", "FFFF0000", "FF00FF00", "FFFFFF00",
                                      "FFFFFFFF", "FFFF0000", "gray125", "FFFFFFFF"}));
  // Only column F changes, from white to the palette's first colour. Column C names index 64 too,
  // but its fgColor goes first. Index 2 in column G stays the default red, as the palette does not
  // replace the default colours.
  EXPECT_EQ(backgrounds(palette),
            (std::vector<std::string>{"FFFFFFFF", "gray125", "FFFF0000", "FF00FF00", "FFFFFF00",
                                      "FF010210", "FFFF0000", "gray125", "FFFFFFFF"}));
}

TEST(XlsxDecoderTest, WithoutCellStyleDefinitionsStyledCellsKeepTheirPlace) {
  const std::string styles = kvtest::stylesPart("", "", R"(<xf numFmtId="0"/>)", false);
  XlsxFixture f{
      .sheets = {{"S", R"(<row r="1"><c r="A1" s="0"><v>1</v></c><c r="B1"><v>2</v></c></row>)"}},
      .styles = styles};
  auto decoder = decode(f);
  // Styles and texts are matched by position. If A1 were left out for want of definitions, B1's
  // style would move to index 0, so both cells must have an entry.
  const auto& row = kvtest::table(*decoder, "S").styles.at(0);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0], Style::defaultStyle());
  EXPECT_EQ(row[1], Style::defaultStyle());
}

TEST(XlsxDecoderTest, SheetsInWorkbookOrderAndChartSheetsSkipped) {
  // The blanks around Orders are trimmed from the name, and the chart sheet in front leaves no
  // table behind. Empty is kept as a table without rows, since its one cell has no value.
  XlsxFixture f{.sheets = {{" Orders ", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"},
                           {"Empty", R"(<row r="1"><c r="A1"/></row>)"}},
                .chartSheetFirst = true};
  auto decoder = decode(f);
  EXPECT_EQ(decoder->tables().keys(), (std::vector<std::string>{"Orders", "Empty"}));
  EXPECT_TRUE(kvtest::table(*decoder, "Empty").rows.empty());
}

// Worksheet parts whose rows are read a slice at a time: markup that looks like a row end or a
// sheetData inside comments, CDATA and attribute values must not cut a slice there.
std::string worksheetBook(const std::string& worksheet) {
  // The workbook names rId1, and the relationships map that id to the worksheet part. The target
  // starts with a slash and so counts from the archive's root. There are no styles and no shared
  // strings, so the cells have to get by without either.
  return kvtest::makeZip(
      {{"xl/workbook.xml",
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/s.xml"/></Relationships>)"},
       {"xl/s.xml", worksheet}});
}

TEST(XlsxDecoderTest, LargeWorksheetsAreReadInSlices) {
  std::string rows;
  const int count = 40000;  // well over one slice of rows
  for (int r = 1; r <= count; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c>";
    // Row 2 has a row end inside a comment and inside a CDATA section, row 3 inside an attribute
    // value; a cut at one of these would split a cell in two. The CDATA content is not taken into
    // the cell's text, so B2 reads x.
    if (r == 2)
      rows += R"(<!-- </row> --><c r="B2" t="inlineStr"><is><t><![CDATA[</row>]]>x</t></is></c>)";
    if (r == 3) rows += R"(<c r="B3" t="str" xq="a>b</row>"><v>q</v></c>)";
    rows += "</row>";
  }
  // A byte-order mark and a comment with a sheetData tag stand before the real sheetData, and
  // mergeCells after it. The search for the rows must pass over the former and end before the
  // latter.
  const std::string part =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- <sheetData> --><worksheet><sheetData>" + rows +
      "</sheetData><mergeCells/></worksheet>";
  auto decoder = SpreadsheetDecoder::decodeBytes(worksheetBook(part));
  const Texts t = kvtest::texts(kvtest::table(*decoder, "S"));
  // Rows are placed by their numbers, so row n is expected at index n - 1 however the slices were
  // cut.
  ASSERT_EQ(t.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(t[1], (std::vector<std::string>{"2", "x"}));
  EXPECT_EQ(t[2], (std::vector<std::string>{"3", "q"}));
  EXPECT_EQ(t[count - 1][0], std::to_string(count));
}

// Without comments, CDATA sections or instructions the rows are cut as they are read; a slice
// that is not plain (a reference, a row end inside a value) goes to the parser whole.
TEST(XlsxDecoderTest, RowsWithoutDeclarationsAreCutAsTheyAreRead) {
  std::string rows;
  const int count = 40000;
  for (int r = 1; r <= count; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c>";
    // True for rows 3, 7003, 14003, 21003, 28003 and 35003, so the false row end turns up all
    // along the part and not just near its start.
    if (r % 7000 == 3) rows += "<c r=\"B" + n + "\" t=\"str\" xq=\"a>b</row>\"><v>q</v></c>";
    // The reference makes the slice around row 20000 one for the parser, and its text must come
    // out resolved. The plain slices before and after it must still join up with it.
    if (r == 20000) rows += R"(<c r="B20000" t="str"><v>a &amp; b</v></c>)";
    rows += "</row>";
  }
  auto decoder = SpreadsheetDecoder::decodeBytes(
      worksheetBook("<worksheet><sheetData>" + rows + "</sheetData></worksheet>"));
  const Texts t = kvtest::texts(kvtest::table(*decoder, "S"));
  ASSERT_EQ(t.size(), static_cast<std::size_t>(count));
  for (int r = 3; r <= count; r += 7000) EXPECT_EQ(t[r - 1][1], "q");
  EXPECT_EQ(t[19999], (std::vector<std::string>{"20000", "a & b"}));
  EXPECT_EQ(t[count - 1][0], std::to_string(count));
}

// Rows in the form spreadsheet programs write are read without a document tree. A comment
// ahead of them makes their slice go through the parser instead: both readings must agree on
// every text, style and error.
TEST(XlsxDecoderTest, PlainRowsReadAsTheParserReadsThem) {
  // Two strings and two cell formats exist, which puts string 2 and format 7 in the faulty rows
  // below out of range.
  const std::string shared = "<si><t>zero</t></si><si><t>one</t></si>";
  const std::string styles = kvtest::stylesPart(
      "",
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill>)",
      R"(<xf numFmtId="0" fillId="0"/><xf numFmtId="14" fillId="0"/>)");
  // Puts a whole reading into one text: each cell with its background, or the type and message of
  // the error. Comparing two such texts also catches a different exception type with the same
  // words.
  auto outcome = [&](const std::string& rows) {
    try {
      XlsxFixture f{.sheets = {{"S", rows}}, .styles = styles, .sharedStrings = shared};
      auto decoder = decode(f);
      const SpreadsheetTable& table = kvtest::table(*decoder, "S");
      std::string out;
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
          out += table.rows[r][c] + "|" + table.styles[r][c].backgroundColor.str() + "\t";
        }
        out += "\n";
      }
      return out;
    } catch (const std::exception& e) {
      return std::string("error ") + typeid(e).name() + ": " + e.what();
    }
  };
  for (
      const std::string rows : {
          // Types, formats and styles.
          R"(<row r="1"><c r="A1"><v>3</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="b"><v>1</v></c>)"
          R"(<c r="D1" t="b"><v>0</v></c><c r="E1" t="str"><f>A1</f><v>calc</v></c>)"
          R"(<c r="F1" t="e"><v>#N/A</v></c><c r="G1" s="1"><v>45292.5</v></c><c r="H1" s="0"><v>1.50</v></c>)"
          R"(<c r="I1" t="inlineStr"><is><t xml:space="preserve"> in line </t></is></c></row>)",
          // Empty cells and values, formulas without a result, gaps, rows without cells.
          R"(<row r="2"><c r="B2"/><c r="C2"></c><c r="D2"><v></v></c><c r="E2" t="str"><v/></c>)"
          R"(<c r="F2"><f>1+1</f></c><c r="H2" s="1"/></row><row r="3"/><row r="5" spans="1:2">)"
          R"(<c r="B5" t="inlineStr"><is><t/></is></c></row>)",
          // Quotes, spaces and white space where the markup allows them; texts with '>'.
          "\n <row r='1' >\n\t<c r='A1' t='str' ><v> a > b </v></c>\r\n<c   r=\"B1\"  "
          "s=\"1\"><v>2</v></c></row>\n",
          // Attributes that repeat (the first counts), that are not read, or have prefixes.
          R"(<row r="1" r="9" x14ac:dyDescent="0.25"><c r="A1" r="C1" t="s" t="b" x:t="e"><v>0</v></c></row>)",
          // A type that does not match the content.
          R"(<row r="1"><c r="A1" t="inlineStr"><v>1</v></c><c r="B1"><is><t>x</t></is></c></row>)",
          // Faults: no reference, no row number, a number that is none, unknown styles and strings.
          R"(<row r="1"><c t="s"><v>0</v></c></row>)",
          R"(<row><c r="A1"><v>1</v></c></row>)",
          R"(<row r="1"><c r="A1"><v>1x</v></c></row>)",
          R"(<row r="1"><c r="A1" s="7"><v>1</v></c></row>)",
          R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)",
          R"(<row r="x"><c r="A1"><v>1</v></c></row>)",
          R"(<row r="1"><c r="A1" t="s"><v>5</v></c><c r="B1"><v>1</c></row>)",
          R"(<row r="1"><c r="A1" s="7"><v>1</v></c></row><row r="2"><c r="A2" x="1"y="2"><v>1</v></c></row>)",
      }) {
    SCOPED_TRACE(rows);
    // The empty comment adds nothing to the rows but rules out the direct way, so the right side
    // is what the parser makes of them. Where a row has two faults, both ways must settle on the
    // same one: a string 5 that does not exist, followed by a v that is never closed, is such a
    // case.
    EXPECT_EQ(outcome(rows), outcome("<!---->" + rows));
  }
}

// Plain slices take the way without a document tree; anything else in a slice sends the whole
// slice through the parser.
TEST(XlsxDecoderTest, OnlyPlainSlicesAreReadWithoutATree) {
  // Notes one letter for each row handed over, t when it comes as a parser node and p when it
  // comes as a plain row. The text so shows the number of rows as well as the way each took.
  auto ways = [](const std::string& rows) {
    std::string seen;
    forEachWorksheetRow(
        "<worksheet><sheetData>" + rows + "</sheetData></worksheet>", "s.xml",
        [&seen](pugi::xml_node) { seen += 't'; }, [&seen](const PlainRow&) { seen += 'p'; });
    return seen;
  };
  const std::string plain = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>)";
  // A formula, a style number and a row without cells are all still plain.
  EXPECT_EQ(ways(plain + R"(<row r="2"><c r="A2" s="1"><f>A1</f><v>2</v></c></row><row r="3"/>)"),
            "ppp");
  // The first row is plain in each case and is still reported as t, because it shares a slice with
  // the markup after it. A comment or an instruction adds no row, so one letter is expected; a
  // further row makes two.
  const std::pair<std::string, std::string> others[] = {
      {"<!-- -->", "t"},
      {"<?pi?>", "t"},
      {"<row r=\"2\"><c r=\"A2\"><v>&amp;</v></c></row>", "tt"},
      {"<row r=\"2\"><c r=\"A2\"><v>a\rb</v></c></row>", "tt"},
      {"<row r=\"2\"><c r=\"A2\"> </c></row>", "tt"},
      {"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>x</t></r></is></c></row>", "tt"},
      {"<row r=\"2\"><c r=\"A2\" t=\"a\tb\"/></row>", "tt"},
      // Not a row to the parser either.
      {"<x:row r=\"2\"/>", "t"},
  };
  for (const auto& [other, expected] : others) {
    SCOPED_TRACE(other);
    EXPECT_EQ(ways(plain + other), expected);
  }
  // Rows wider than a sheet may be are the parser's: their cells are not all gathered first.
  std::string wide = "<row r=\"2\">";
  // One cell more than the limit, hence the less-or-equal. They all name A2: it is the number of
  // cells that sends the row to the parser, and not how far a reference reaches.
  for (std::size_t i = 0; i <= SpreadsheetDecoder::kMaxColumns; ++i) wide += "<c r=\"A2\"/>";
  EXPECT_EQ(ways(plain + wide + "</row>"), "tt");
}

// Shared strings parts in plain form are read without a document tree. A comment after the
// root makes the parser read the part instead: both readings must agree.
TEST(XlsxDecoderTest, PlainSharedStringsReadAsTheParserReadsThem) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // Wraps the part into a workbook whose four cells ask for strings 0 to 3, and gives their texts
  // or the error. A part with fewer strings therefore ends in an error, which must be the same
  // both ways.
  auto outcome = [&](const std::string& part) {
    const auto bytes = kvtest::makeZip(
        {{"xl/workbook.xml",
          "<workbook xmlns:r=\"" + rel +
              "\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
              "/worksheet\" Target=\"s.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel +
              "/sharedStrings\" Target=\"t.xml\"/></Relationships>"},
         {"xl/s.xml",
          R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
          R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row></sheetData></worksheet>)"},
         {"xl/t.xml", part}});
    try {
      auto decoder = SpreadsheetDecoder::decodeBytes(bytes);
      std::string out;
      for (const std::string& cell : kvtest::table(*decoder, "S").rows.at(0)) out += cell + "|";
      return out;
    } catch (const std::exception& e) {
      return std::string("error ") + typeid(e).name() + ": " + e.what();
    }
  };
  // The flag tells whether the direct reading is to take the part or leave it to the parser. A
  // uniqueCount that is far too large or no number does not matter for that, as the strings
  // themselves are in plain form.
  const std::pair<std::string, bool> parts[] = {
      // Declaration, attributes, empty texts and items.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"urn:x\" "
       "count=\"4\" uniqueCount=\"4\"><si><t>a</t></si><si><t xml:space=\"preserve\"> b "
       "</t></si><si><t/></si><si/></sst>",
       true},
      // A byte-order mark, white space between the elements, '>' in a text.
      {"\xEF\xBB\xBF<sst>\n <si>\n  <t>x > y</t>\n </si>\t<si></si><si> </si><si><t>z</t></si>"
       "</sst>\n",
       true},
      // Counts that are wrong, far too large or no number.
      {"<sst uniqueCount=\"99999999999999\"><si><t>1</t></si><si><t>2</t></si><si><t>3</t></si>"
       "<si><t>4</t></si></sst>",
       true},
      {"<sst uniqueCount=\"x\"><si><t>1</t></si><si><t>2</t></si><si><t>3</t></si><si><t>4</t>"
       "</si></sst>",
       true},
      // Fewer strings than the cells name.
      {"<sst uniqueCount=\"4\"><si><t>1</t></si></sst>", true},
      // Rich and phonetic runs, references and CR: the parser's.
      {"<sst><si><r><t>ri</t></r><r><t>ch</t></r></si><si><t>p</t><rPh><t>ph</t></rPh></si>"
       "<si><t>a &amp; b</t></si><si><t>c\r\nd</t></si></sst>",
       false},
      {"<?xml version=\"1.0\"?><!DOCTYPE sst><sst><si><t>1</t></si></sst>", false},
      // A fault found before the end.
      {"<sst><si><t>a</si></sst>", false},
  };
  for (const auto& [part, plain] : parts) {
    SCOPED_TRACE(part);
    std::vector<std::string> strings;
    // The direct reading is called here without the three bytes of the byte-order mark, while the
    // full decoding below gets the part with them. The view points into an entry of the table
    // above, which outlives it.
    const std::string_view unmarked =
        std::string_view(part).substr(part.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    EXPECT_EQ(readPlainSharedStrings(unmarked, strings), plain);
    // The direct reading must turn down the part with the added comment, or the comparison below
    // would put one way against itself.
    EXPECT_FALSE(readPlainSharedStrings(part + "<!---->", strings));
    EXPECT_EQ(outcome(part), outcome(part + "<!---->"));
  }
}

TEST(XlsxDecoderTest, WorksheetShapes) {
  auto read = [](const std::string& part) {
    auto decoder = SpreadsheetDecoder::decodeBytes(worksheetBook(part));
    return kvtest::texts(kvtest::table(*decoder, "S"));
  };
  // An empty sheetData is a valid sheet without rows, whereas a missing one is an error in the
  // list below.
  EXPECT_TRUE(read("<worksheet><sheetData/></worksheet>").empty());
  EXPECT_EQ(
      read(
          R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)"),
      (Texts{{"1"}}));
  // In order: a value that is never closed, a worksheet that is never closed, no sheetData, a
  // wrong root element and an empty part. In the second the rows themselves are whole, so what
  // follows them has to be checked too.
  for (const char* broken :
       {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</c></row></sheetData></worksheet>",
        "<worksheet><sheetData><row r=\"1\"></row></sheetData>", "<worksheet></worksheet>",
        "<other><sheetData/></other>", ""}) {
    SCOPED_TRACE(broken);
    EXPECT_THROW(read(broken), SpreadsheetFormatError);
  }
}

TEST(XlsxDecoderTest, SharedStringCopiesAreCapped) {
  // 300 cells of one 1 MiB shared string would take 300 MiB.
  std::string rows;
  for (int r = 1; r <= 300; ++r) {
    // Each cell names string 0. The part holds that text once, so the limit has to count what the
    // cells take, copy by copy, and not the size of the string list.
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
            "\" t=\"s\"><v>0</v></c></row>";
  }
  XlsxFixture f{.sheets = {{"S", rows}},
                .sharedStrings = "<si><t>" + std::string(std::size_t{1} << 20, 'x') + "</t></si>"};
  EXPECT_THROW(decode(f), SpreadsheetLimitError);
}

TEST(XlsxDecoderTest, BrokenWorkbooksFailClearly) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // A workbook with the single sheet S, for faults in rows, styles or shared strings. The cases
  // about missing names or parts and broken workbook markup build their archives themselves.
  auto one = [](const std::string& rows, const std::string& styles = "",
                const std::string& shared = "") {
    return XlsxFixture{.sheets = {{"S", rows}}, .styles = styles, .sharedStrings = shared}.bytes();
  };
  // Strings and formats count from 0, so with one shared string index 1 is the first invalid one,
  // and with one cell format 3 is out of range. ZZZZZ is column 12356630, far past 16384. Styles
  // without cellXfs are refused although the sheet has no cell that uses them.
  const Case cases[] = {
      {"styles without cellXfs", one("", "<styleSheet/>"), "cellXfs"},
      {"row without r", one(R"(<row><c r="A1"><v>1</v></c></row>)"), "'r'"},
      {"cell without r", one(R"(<row r="1"><c><v>1</v></c></row>)"), "'r'"},
      {"shared string out of range",
       one(R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)", "", "<si><t>a</t></si>"),
       "Shared string 1"},
      {"cell format out of range",
       one(R"(<row r="1"><c r="A1" s="3"><v>1</v></c></row>)",
           kvtest::stylesPart("", "", R"(<xf numFmtId="0"/>)")),
       "Cell format 3"},
      {"number that is no number", one(R"(<row r="1"><c r="A1"><v>abc</v></c></row>)"),
       "Invalid number"},
      {"row number past the limit",
       one(R"(<row r="1000000000"><c r="A1000000000"><v>1</v></c></row>)"),
       "more than 1048576 rows"},
      {"column past the limit", one(R"(<row r="1"><c r="ZZZZZ1"><v>1</v></c></row>)"),
       "more than 16384 columns"},
      {"worksheet part missing",
       kvtest::makeZip(
           {{"xl/workbook.xml",
             R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/nope.xml"/></Relationships>)"}}),
       "missing"},
      {"sheet without name",
       kvtest::makeZip({{"xl/workbook.xml", "<workbook><sheets><sheet/></sheets></workbook>"}}),
       "'name'"},
      {"broken workbook xml", kvtest::makeZip({{"xl/workbook.xml", "<workbook><sheets>"}}),
       "not well-formed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SpreadsheetDecoder::decodeBytes(c.bytes);
      ADD_FAILURE() << "decoded without error";
    } catch (const std::exception& e) {
      // The errors are not all of one type, so the catch takes their common base and the check
      // looks for a telling piece of the message.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(XlsxDecoderTest, NoEntityFromOutsideIsEverLoaded) {
  // A DTD declaring an external entity: its reference must never pull in the file.
  const std::string bytes = kvtest::makeZip(
      {{"xl/workbook.xml",
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="ss.xml"/></Relationships>)"},
       {"xl/s.xml",
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)"},
       {"xl/ss.xml",
        R"(<!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/passwd">]><sst><si><t>a&xxe;b</t></si></sst>)"}});
  auto decoder = SpreadsheetDecoder::decodeBytes(bytes);
  const std::string cell = kvtest::texts(kvtest::table(*decoder, "S")).at(0).at(0);
  // The exact text of the cell is left open. What it must not hold is root:, which the named file
  // contains on Unix systems. Decoding itself has to succeed, as an exception would fail the test
  // as well.
  EXPECT_EQ(cell.find("root:"), std::string::npos) << cell;
}

}  // namespace
}  // namespace vx
