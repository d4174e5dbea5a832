#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "pkg_spreadsheet/insertion_ordered_map.hpp"
#include "pkg_spreadsheet/spreadsheet_table.hpp"

namespace vx {

class ZipArchive;

// Decodes the bytes of an XLSX, XLSM or ODS file into one table per sheet. All decoding happens
// when the decoder is made; a failure throws and hands out no table.
class SpreadsheetDecoder {
 public:
  // Limits that keep a hostile file from exhausting the machine. A sheet of a real spreadsheet
  // program has at most 1,048,576 rows and 16,384 columns.
  static constexpr std::size_t kMaxRows = 1048576;
  static constexpr std::size_t kMaxColumns = 16384;
  // Decoded cells cost some 150 bytes each once they are texts and styles of a sheet.
  static constexpr std::size_t kMaxCells = std::size_t{1} << 22;
  // Texts that repeats and shared strings may copy into many cells.
  static constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;

  // Opens the bytes as a ZIP archive and decodes them by their content (not by file name).
  // Throws UnsupportedError("Spreadsheet format unsupported") for other archives.
  static std::unique_ptr<SpreadsheetDecoder> decodeBytes(std::string bytes);

  virtual ~SpreadsheetDecoder();
  SpreadsheetDecoder(const SpreadsheetDecoder&) = delete;
  SpreadsheetDecoder& operator=(const SpreadsheetDecoder&) = delete;

  // The decoded tables by sheet name, in the file's sheet order.
  InsertionOrderedMap<SpreadsheetTable>& tables() { return _tables; }

 protected:
  explicit SpreadsheetDecoder(std::unique_ptr<ZipArchive> archive);

  // The extent of the table's values: called with the row just added and the row's length after
  // a cell, each with whether it holds a value (an empty text is a value, no value is none).
  static void _countFilledRow(SpreadsheetTable& table, bool filled);
  static void _countFilledColumn(SpreadsheetTable& table, std::size_t columns, bool filled);
  // Cuts the table to its filled extent; throws SpreadsheetLimitError when that extent holds more
  // than kMaxCells cells.
  void _normalizeTable(SpreadsheetTable& table) const;

  // Throws SpreadsheetLimitError when a sheet would grow past the limits above. `cells` counts
  // the entries decoded so far over all sheets of the file.
  void _checkRows(const std::string& sheet, std::size_t rows) const;
  void _checkColumns(const std::string& sheet, std::size_t columns) const;
  void _addCells(std::size_t count);
  void _addTextBytes(std::size_t count);
  // How many bytes of text the file's cells may still add before the limit.
  std::size_t _textBytesLeft() const { return kMaxTextBytes - textBytes_; }

  std::unique_ptr<ZipArchive> _archive;
  InsertionOrderedMap<SpreadsheetTable> _tables;

 private:
  std::size_t cells_ = 0;
  std::size_t textBytes_ = 0;
};

}  // namespace vx
