#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
#include "worksheet_rows.hpp"

namespace vx {

// A worksheet cell as read, from a document tree or from plain markup.
using CellFields = PlainCell;

// Reads the worksheets of an XLSX or XLSM workbook (SpreadsheetML).
class XlsxDecoder : public SpreadsheetDecoder {
 public:
  explicit XlsxDecoder(std::unique_ptr<ZipArchive> archive);

 private:
  void _parseRelations();
  void _parseFormattingIndexes(pugi::xml_node styles);
  void _parseNumberFormatting(pugi::xml_node styles);
  void _parseColors(pugi::xml_node styles);
  void _parsePatternFills(pugi::xml_node styles);
  // The colour an "fgColor" or "bgColor" element names by "rgb" or palette index, if any.
  std::optional<std::string> _colorOf(pugi::xml_node color) const;
  void _parseCellStyleDefinitions(pugi::xml_node styles);
  void _parseSharedStrings();
  void _parseContent();
  void _parseTable(pugi::xml_node sheet, const std::string& name, const std::string& target);
  void _parseRow(pugi::xml_node row, SpreadsheetTable& table, const std::string& name);
  void _parsePlainRow(const PlainRow& row, SpreadsheetTable& table, const std::string& name);
  // Adds a row of the given "r" attribute (null when it has none) and cells.
  void _addRow(const char* r, std::vector<std::string> values, std::vector<Style> styles,
               bool filled, SpreadsheetTable& table, const std::string& name);
  // Adds the cell to the row; true when it holds a value.
  bool _addCell(const CellFields& cell, std::vector<std::string>& values,
                std::vector<Style>& styles, SpreadsheetTable& table, const std::string& name);
  CellValue _formattedNumber(const std::string& text, std::size_t styleIndex) const;

  std::unordered_map<std::string, std::string> _worksheetTargets;
  std::optional<std::string> _stylesTarget;
  std::optional<std::string> _sharedStringsTarget;
  std::vector<std::int64_t> _numFormats;
  // A format without code maps to nothing, which matches no known code.
  std::unordered_map<std::int64_t, std::optional<std::string>> _customNumFormats;
  std::vector<std::string> _palette;
  std::vector<std::string> _fillBackgrounds;
  // The style of each cell format, as the sheet shows it.
  std::vector<Style> _cellStyles;
  std::vector<std::string> _sharedStrings;
};

// The strings of a shared strings part (without byte-order mark) in plain form: an optional XML
// declaration, then "sst" of "si" elements that hold at most one "t" each, as a parser would
// read them. False when the part is not plain; `out` then holds any strings before that point.
bool readPlainSharedStrings(std::string_view part, std::vector<std::string>& out);

// Column number (A = 1) and row number of a cell reference such as "B12".
std::pair<std::int64_t, std::int64_t> cellCoordsFromCellId(const std::string& id);
// The column number of a column name ("A" = 1, "AA" = 27); saturates far beyond any sheet.
std::int64_t lettersToNumeric(const std::string& letters);

// The 64 colours of the default indexed-colour table, "FF" + RRGGBB.
const std::vector<std::string>& defaultIndexedColors();

}  // namespace vx
