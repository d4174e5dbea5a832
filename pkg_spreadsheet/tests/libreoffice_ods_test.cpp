// Files written by a real spreadsheet program, read back cell by cell.
#include <gtest/gtest.h>

#include "decoded_text.hpp"
#include "kvtest/libreoffice.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"

namespace vx {
namespace {

using kvtest::Texts;

// The dates are plain ISO text in the CSV, but LibreOffice recognises them and saves typed date
// cells, so the decoder returns them with a midnight time.
TEST(LibreOfficeOdsTest, CsvSavedAsOdsReadsBackCellByCell) {
  kvtest::TempDir dir;
  auto csv = dir.write("orders.csv",
                       "Nr,Name,Price,Date,Note\n"
                       "1,Apple,0.5,2024-03-01,x\n"
                       "2,,3,2024-07-15,\n"
                       "3,\"Pear, green\",12.25,,end\n");
  auto ods = kvtest::convertWithLibreOffice(csv, "ods", dir.path());
  auto decoder = SpreadsheetDecoder::decodeBytes(kvtest::readFile(ods));
  // LibreOffice names the single sheet after the CSV file, so orders.csv gives "orders".
  ASSERT_EQ(decoder->tables().keys(), (std::vector<std::string>{"orders"}));
  // Blank fields come back as empty texts, also at the end of a row, so each row keeps five cells.
  EXPECT_EQ(kvtest::texts(kvtest::table(*decoder, "orders")),
            (Texts{{"Nr", "Name", "Price", "Date", "Note"},
                   {"1", "Apple", "0.5", "2024-03-01T00:00:00.000", "x"},
                   {"2", "", "3", "2024-07-15T00:00:00.000", ""},
                   {"3", "Pear, green", "12.25", "", "end"}}));
}

}  // namespace
}  // namespace vx
