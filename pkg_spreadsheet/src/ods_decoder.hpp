#pragma once

#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "pkg_spreadsheet/spreadsheet_decoder.hpp"

namespace vx {

// Reads the tables of an OpenDocument spreadsheet from its "content.xml".
class OdsDecoder : public SpreadsheetDecoder {
 public:
  explicit OdsDecoder(std::unique_ptr<ZipArchive> archive);

 private:
  void _parseContent();
  void _parseStyles(pugi::xml_node root);
  void _parseTable(pugi::xml_node table, const std::string& name);
  void _parseRow(pugi::xml_node row, SpreadsheetTable& table, const std::string& name);
  // Adds the cell's copies to the row; true when it holds a value. `rowText` grows by the bytes
  // of its text copies.
  bool _parseCell(pugi::xml_node cell, std::vector<std::string>& values, std::vector<Style>& styles,
                  SpreadsheetTable& table, const std::string& name, std::size_t& rowText);

  std::unordered_map<std::string, Style> _cellStylesByName;
};

// The value of one table cell by its office:value-type. A text longer than `textLimit` bytes is
// refused with SpreadsheetLimitError before it is built.
CellValue odsReadCell(pugi::xml_node cell,
                      std::size_t textLimit = SpreadsheetDecoder::kMaxTextBytes);
// Whether the cell reads as a value (odsReadCell gives no std::monostate), without reading it.
bool odsCellHasValue(pugi::xml_node cell);
// "2024-03-01" and the other ISO 8601 forms as "YYYY-MM-DDTHH:MM:SS.mmm", in UTC with "Z" when
// the text names a zone offset. Throws FormatException.
std::string odsDateText(const std::string& text);

}  // namespace vx
