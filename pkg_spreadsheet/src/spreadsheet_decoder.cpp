/*
 * Picks the decoder for a zipped spreadsheet by looking at the archive's entries, and gives the
 * decoders their shared bookkeeping. decodeBytes hands the archive to an OdsDecoder or XlsxDecoder
 * and drops it once the tables are built. The helpers note how far a table is really filled, trim
 * and pad it to that size, and throw SpreadsheetLimitError when a sheet or the file exceeds a
 * limit.
 */
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"

#include <algorithm>

#include "ods_decoder.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "xlsx_decoder.hpp"
#include "zip_archive.hpp"

namespace vx {

namespace {
const char kOdsMediaType[] = "application/vnd.oasis.opendocument.spreadsheet";
}

std::unique_ptr<SpreadsheetDecoder> SpreadsheetDecoder::decodeBytes(std::string bytes) {
  auto archive = std::make_unique<ZipArchive>(std::move(bytes));
  std::unique_ptr<SpreadsheetDecoder> decoder;
  // A mimetype entry decides alone: its text must equal the ODS type exactly, and any other value
  // is refused without looking for a workbook. The file's name plays no part here.
  if (auto mimetype = archive->read("mimetype")) {
    if (*mimetype != kOdsMediaType) throw UnsupportedError("Spreadsheet format unsupported");
    decoder = std::make_unique<OdsDecoder>(std::move(archive));
  } else if (archive->hasEntry("xl/workbook.xml")) {
    decoder = std::make_unique<XlsxDecoder>(std::move(archive));
  } else {
    throw UnsupportedError("Spreadsheet format unsupported");
  }
  // Everything is decoded: the file's bytes are not needed while the tables are used.
  decoder->_archive.reset();
  return decoder;
}

SpreadsheetDecoder::SpreadsheetDecoder(std::unique_ptr<ZipArchive> archive)
    : _archive(std::move(archive)) {}

// Defined in this file, where ZipArchive is a complete type, as deleting the archive through its
// unique_ptr requires.
SpreadsheetDecoder::~SpreadsheetDecoder() = default;

// Records the current row count, so the row must already be in table.rows when this is called.
// Later empty rows do not raise maxRows and are cut by _normalizeTable.
void SpreadsheetDecoder::_countFilledRow(SpreadsheetTable& table, bool filled) {
  if (filled) table.maxRows = std::max(table.maxRows, table.rows.size());
}

void SpreadsheetDecoder::_countFilledColumn(SpreadsheetTable& table, std::size_t columns,
                                            bool filled) {
  if (filled) table.maxCols = std::max(table.maxCols, columns);
}

void SpreadsheetDecoder::_normalizeTable(SpreadsheetTable& table) const {
  // Dividing avoids the overflow that maxRows * maxCols could have, and the zero test guards the
  // division. If the limit were 10, 3 columns would allow 10 / 3 = 3 rows. The check precedes the
  // padding, so an oversized table is refused before memory is taken for it.
  if (table.maxCols != 0 && table.maxRows > kMaxCells / table.maxCols) {
    throw SpreadsheetLimitError("A sheet of " + std::to_string(table.maxRows) + " rows by " +
                                std::to_string(table.maxCols) + " columns has more than " +
                                std::to_string(kMaxCells) + " cells, the limit of this reader");
  }
  table.rows.resize(std::min(table.rows.size(), table.maxRows));
  for (auto& row : table.rows) row.resize(table.maxCols);
  // Styles are cut but not given missing rows; Sheet adds those when it is built.
  table.styles.resize(std::min(table.styles.size(), table.maxRows));
  for (auto& row : table.styles) row.resize(table.maxCols, Style::defaultStyle());
}

void SpreadsheetDecoder::_checkRows(const std::string& sheet, std::size_t rows) const {
  if (rows > kMaxRows) {
    throw SpreadsheetLimitError("Sheet '" + sheet + "' has more than " + std::to_string(kMaxRows) +
                                " rows, the limit of this reader");
  }
}

void SpreadsheetDecoder::_checkColumns(const std::string& sheet, std::size_t columns) const {
  if (columns > kMaxColumns) {
    throw SpreadsheetLimitError("Sheet '" + sheet + "' has more than " +
                                std::to_string(kMaxColumns) + " columns, the limit of this reader");
  }
}

// Adds to a running total that is not reset here, so several sheets can exceed the limit together
// even if each one fits.
void SpreadsheetDecoder::_addCells(std::size_t count) {
  cells_ += count;
  if (cells_ > kMaxCells) {
    throw SpreadsheetLimitError("The file has more than " + std::to_string(kMaxCells) +
                                " cells, the limit of this reader");
  }
}

void SpreadsheetDecoder::_addTextBytes(std::size_t count) {
  textBytes_ += count;
  if (textBytes_ > kMaxTextBytes) {
    throw SpreadsheetLimitError("The file's cells hold more than " + std::to_string(kMaxTextBytes) +
                                " bytes of text, the limit of this reader");
  }
}

}  // namespace vx
