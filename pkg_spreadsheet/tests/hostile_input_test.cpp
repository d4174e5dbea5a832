// Files made to exhaust a reader: small archives that unpack to millions of elements, broken text
// files, folders in place of files. Each ends in an error naming the file, or in the right
// table, within a memory bound measured in a child process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "ods_fixture.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "pkg_spreadsheet/spreadsheet_text.hpp"
#include "xlsx_fixture.hpp"
#include "zip_builder.hpp"

namespace vx {
namespace {

// Well below what a document tree of the hostile parts would take (about 100 bytes a node).
constexpr long kPeakBoundKiB = 400 * 1024;

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string odsWithContent(const std::string& tableXml) {
  return kvtest::odsWithTable("T", tableXml);
}

struct Hostile {
  const char* name;
  const char* file;
  std::function<std::string()> bytes;  // made at test time
  const char* expected;                // part of the error message
};

TEST(HostileInputTest, ElementFloodsEndInALimitErrorWithinBoundedMemory) {
  constexpr std::size_t kMillions = 6'000'000;
  const std::vector<Hostile> cases = {
      {"shared strings of empty items", "strings.xlsx",
       [] {
         kvtest::XlsxFixture f{.sheets = {{"S", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}},
                               .sharedStrings = repeated("<si/>", 2 * kMillions)};
         return f.bytes();
       },
       "sharedStrings.xml' holds more than"},
      {"one row of empty cells", "row.xlsx",
       [] {
         kvtest::XlsxFixture f{
             .sheets = {{"S", "<row r=\"1\">" + repeated("<c r=\"A1\"/>", kMillions) + "</row>"}}};
         return f.bytes();
       },
       "sheet1.xml' holds more than"},
      {"styles of empty cell formats", "styles.xlsx",
       [] {
         kvtest::XlsxFixture f{
             .sheets = {{"S", ""}},
             .styles = kvtest::stylesPart("", "", repeated("<xf/>", 2 * kMillions))};
         return f.bytes();
       },
       "styles.xml' holds more than"},
      {"content of empty elements", "elements.ods",
       [] { return odsWithContent(repeated("<x/>", 2 * kMillions)); },
       "content.xml' holds more than"},
      {"a cell of empty attributes", "attributes.ods",
       [] {
         return odsWithContent("<table:table-row><table:table-cell " +
                               repeated("a=\"\" ", kMillions) + "/></table:table-row>");
       },
       "content.xml' holds more than"},
  };
  kvtest::TempDir dir;
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.write(c.file, c.bytes());
    EXPECT_LT(std::filesystem::file_size(file), 1u << 20);
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
    EXPECT_FALSE(outcome.crashed);
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(c.expected), std::string::npos) << outcome.message;
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, kPeakBoundKiB);
    }
  }
}

TEST(HostileInputTest, RepeatCountsEndInALimitErrorWithinBoundedMemory) {
  // A few hundred bytes that repeat one number into millions of cells.
  const std::string cells = R"(<table:table-cell table:number-columns-repeated="16000" )"
                            R"(office:value-type="float" office:value="1"/>)";
  kvtest::TempDir dir;
  for (const char* rows : {"1000", "100000"}) {
    SCOPED_TRACE(rows);
    const auto file =
        dir.write(std::string("repeats") + rows + ".ods",
                  odsWithContent("<table:table-row table:number-rows-repeated=\"" +
                                 std::string(rows) + "\">" + cells + "</table:table-row>"));
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("cells, the limit of this reader"), std::string::npos)
        << outcome.message;
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, kPeakBoundKiB);
    }
  }
}

TEST(HostileInputTest, SpaceRunsAreRefusedAtTheTextLimitWithinBoundedMemory) {
  const auto cellOf = [](std::size_t runs) {
    return "<table:table-cell><text:p>" + repeated("<text:s text:c=\"1048576\"/>", runs) +
           "</text:p></table:table-cell>";
  };
  struct Case {
    const char* name;
    std::string row;
    long peakBoundKiB;
  };
  const std::vector<Case> cases = {
      // About a kilobyte that stands for 4 GiB of spaces in one cell: refused before any of it is
      // built, far below the 256 MiB the limit allows.
      {"one.ods", cellOf(4000), 128 * 1024},
      // Sixteen cells of 250 MiB: the first is built within the limit, the second refused. The
      // first cell's text is held once, not copied on its way into the row (three copies peaked
      // at 756 MB).
      {"sixteen.ods", repeated(cellOf(250), 16), 400 * 1024},
  };
  kvtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file =
        dir.write(c.name, odsWithContent("<table:table-row>" + c.row + "</table:table-row>"));
    EXPECT_LT(std::filesystem::file_size(file), 2048u);
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
    EXPECT_FALSE(outcome.crashed);
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("bytes of text, the limit of this reader"), std::string::npos)
        << outcome.message;
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, c.peakBoundKiB);
    }
  }
}

TEST(HostileInputTest, ALargeOrdinarySheetReadsWithinBoundedMemory) {
  std::string rows;
  constexpr int kRows = 100'000;
  for (int r = 1; r <= kRows; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
            "\" t=\"inlineStr\"><is><t>Filiaal " + n + "</t></is></c><c r=\"C" + n +
            "\"><v>0.5</v></c></row>";
  }
  kvtest::XlsxFixture f{.sheets = {{"S", rows}}};
  kvtest::TempDir dir;
  const auto file = dir.write("large.xlsx", f.bytes());
  rows.clear();
  rows.shrink_to_fit();
  const auto outcome = kvtest::runInChild([&] {
    Spreadsheet book(file);
    book.readSync();
    const auto& data = book.getSheet("S").data;
    if (data.size() != kRows || data.back().at(1) != "Filiaal " + std::to_string(kRows)) {
      throw std::runtime_error("wrong table");
    }
  });
  EXPECT_EQ(outcome.message, "ok");
  if (kvtest::kChildMemoryMeasurable) {
    EXPECT_LT(outcome.peakKiB, kPeakBoundKiB);
  }
}

TEST(HostileInputTest, WhatIsNotARegularFileIsRefusedNamingIt) {
  // A pipe would hold the reader for good, a device feed it without end: both are refused
  // before a byte is read, in the reader's own words.
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
       "it is a folder, not a regular file"},
      {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is a pipe, not a regular file"},
      {"a link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "it is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    for (const char* extension : {".xlsx", ".ods", ".csv", ".tsv"}) {
      SCOPED_TRACE(std::string(c.name) + extension);
      const auto file =
          dir / (std::string("input") + std::to_string(&c - cases.data()) + extension);
      c.make(file);
      const auto outcome = kvtest::runInChild([&] {
        try {
          Spreadsheet(file).readSync();
        } catch (const std::exception& e) {
          // The user's notice says what to do, in Dutch as in English.
          const std::string notice =
              spreadsheetErrorNotice(e, file, SpreadsheetText::forLanguage("nl"));
          const bool isFolder = std::string(c.name) == "a folder";
          const std::string told = isFolder ? SpreadsheetTextNl::instance().cannotOpen(EISDIR)
                                            : SpreadsheetTextNl::instance().notRegularFile();
          if (notice.find(told) == std::string::npos) throw std::runtime_error("notice: " + notice);
          throw;
        }
      });
      EXPECT_FALSE(outcome.crashed);
      EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
      EXPECT_NE(outcome.message.find(c.expected), std::string::npos) << outcome.message;
    }
  }
}

TEST(HostileInputTest, AFileBeyondTheSizeLimitIsRefusedUnread) {
  kvtest::TempDir dir;
  for (const char* name : {"large.xlsx", "large.csv"}) {
    SCOPED_TRACE(name);
    // Sparse: it takes no room on the disk.
    const auto file = dir.write(name, "");
    std::filesystem::resize_file(file, Spreadsheet::kMaxFileBytes + 1);
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("bytes, the limit of this reader"), std::string::npos)
        << outcome.message;
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, 64 * 1024);
    }
  }
}

TEST(HostileInputTest, ACellOfAMillionLineBreaksConvertsInLinearWork) {
  // The same cell in each format: its line breaks become markers in one pass. Converted in
  // place, break by break, it took seconds to a minute per format; the child's processor time
  // is capped far above what one pass takes, so a return of that shows as a crash.
  constexpr std::size_t kBreaks = 1'000'000;
  const std::string breaks(kBreaks, '\n');
  kvtest::TempDir dir;
  kvtest::XlsxFixture xlsx{.sheets = {{"S", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"}},
                           .sharedStrings = "<si><t>a" + breaks + "b</t></si>"};
  struct Case {
    std::filesystem::path file;
    std::string marker;
  };
  const std::vector<Case> cases = {
      {dir.write("breaks.xlsx", xlsx.bytes()), "&hrt;"},
      {dir.write("breaks.ods", odsWithContent("<table:table-row><table:table-cell><text:p>a" +
                                              repeated("<text:line-break/>", kBreaks) +
                                              "b</text:p></table:table-cell></table:table-row>")),
       "&hrt;"},
      // A quoted cell over many lines: its lines are joined by CR LF.
      {dir.write("breaks.csv", "\"a" + breaks + "b\",x\n"), "&crlf;"},
  };
  const auto outcome = kvtest::runInChild([&] {
    const rlim_t seconds = 20;
    rlimit cpu{seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    for (const Case& c : cases) {
      Spreadsheet book(c.file);
      book.readSync();
      if (book.getFirstSheet().getCell(0, 0) != "a" + repeated(c.marker, kBreaks) + "b") {
        throw std::runtime_error("wrong cell in " + c.file.string());
      }
    }
  });
  EXPECT_FALSE(outcome.crashed);
  EXPECT_EQ(outcome.message, "ok");
}

TEST(HostileInputTest, AWorksheetPartIsReadOnceHoweverManySheetsNameIt) {
  // A thousand sheets, one part: read once per sheet, the part took seconds to minutes.
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheets;
  for (int i = 1; i <= 1000; ++i) {
    sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) +
              "\" r:id=\"rId1\"/>";
  }
  const std::string bytes = kvtest::makeZip(
      {{"xl/workbook.xml",
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
            rel + "\"><sheets>" + sheets + "</sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + repeated("<row r=\"1\"/>", 100'000) +
                                        "</sheetData></worksheet>"}});
  kvtest::TempDir dir;
  const auto file = dir.write("many.xlsx", bytes);
  EXPECT_LT(std::filesystem::file_size(file), 64u * 1024);
  try {
    Spreadsheet(file).readSync();
    ADD_FAILURE() << "read";
  } catch (const SpreadsheetLimitError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Sheets 'S1' and 'S2' name the same worksheet part "
                           "'xl/worksheets/sheet1.xml'"),
              std::string::npos)
        << message;
  }
}

TEST(HostileInputTest, SeparatedTextIsHeldToTheCellLimit) {
  // 40 MB of separators: 40 million empty cells, once gigabytes of memory.
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"lines.csv", repeated(std::string(3999, ',') + "\n", 10'000)},
      {"one-line.csv", std::string(40'000'000, ',')},
      {"lines.tsv", repeated(std::string(3999, '\t') + "\n", 10'000)},
      // Few cells a line, but one wide line evens every row out to its width.
      {"wide.tsv", std::string(16'000, '\t') + "\n" + repeated("x\n", 1'000)},
      {"rows.csv", repeated("\n", 2'000'000)},
  };
  kvtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.write(c.name, c.text);
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
    EXPECT_FALSE(outcome.crashed);
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(", the limit of this reader"), std::string::npos)
        << outcome.message;
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, 1024 * 1024);
    }
  }
}

}  // namespace
}  // namespace vx
