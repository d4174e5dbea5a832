// Files made to exhaust a reader: small archives that unpack to millions of elements, broken text
// files, folders in place of files. Each ends in an error naming the file, or in the right
// table, within a memory bound measured in a child process.
#include <gtest/gtest.h>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "ods_fixture.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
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

TEST(HostileInputTest, ACellOfSpaceRunsIsRefusedBeforeItsTextIsBuilt) {
  // About a kilobyte that stands for 4 GiB of spaces in one cell: the text limit refuses it
  // before any of it is built.
  const std::string cell = "<table:table-row><table:table-cell><text:p>" +
                           repeated("<text:s text:c=\"1048576\"/>", 4000) +
                           "</text:p></table:table-cell></table:table-row>";
  kvtest::TempDir dir;
  const auto file = dir.write("spaces.ods", odsWithContent(cell));
  EXPECT_LT(std::filesystem::file_size(file), 2048u);
  const auto outcome = kvtest::runInChild([&] { Spreadsheet(file).readSync(); });
  EXPECT_FALSE(outcome.crashed);
  EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find("bytes of text, the limit of this reader"), std::string::npos)
      << outcome.message;
  if (kvtest::kChildMemoryMeasurable) {
    // Far below the 256 MiB the limit allows: nothing of the text was made.
    EXPECT_LT(outcome.peakKiB, 128 * 1024);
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

TEST(HostileInputTest, AFolderGivenAsASpreadsheetIsAnErrorNamingIt) {
  kvtest::TempDir dir;
  for (const char* name : {"folder.xlsx", "folder.csv"}) {
    SCOPED_TRACE(name);
    std::filesystem::create_directory(dir / name);
    const auto outcome = kvtest::runInChild([&] { Spreadsheet(dir / name).readSync(); });
    EXPECT_NE(outcome.message.find((dir / name).string()), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("directory"), std::string::npos) << outcome.message;
  }
}

}  // namespace
}  // namespace vx
