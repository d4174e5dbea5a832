#pragma once

#include <string>
#include <vector>

#include "pkg_spreadsheet/insertion_ordered_map.hpp"
#include "pkg_spreadsheet/style.hpp"

namespace vx {

using SheetRow = std::vector<std::string>;
using SheetRows = std::vector<SheetRow>;
using StyleRows = std::vector<std::vector<Style>>;

// Positions of rows by their first cell and of columns by their header cell (first row).
struct Index {
  InsertionOrderedMap<int> rows;
  InsertionOrderedMap<int> columns;

  void clear() {
    rows.clear();
    columns.clear();
  }
};

struct SheetArgs {
  SheetRows data = {};
  StyleRows style = {};
};

// One worksheet as a rectangle of texts with a parallel rectangle of styles, normalised when made:
// rows evened out, line breaks and tabs turned into markers, cells trimmed, empty trailing
// columns and rows dropped.
class Sheet {
 public:
  explicit Sheet(SheetArgs args = {});

  // The shared empty sheet of this thread.
  static const Sheet& zero();

  SheetRows data;
  StyleRows style;
  Index index;

  bool isEmpty() const { return data.empty(); }
  int getColumnCount() const;
  // Throws RangeError outside the sheet.
  const std::string& getCell(int row, int column) const;
  std::vector<std::string> getHeaders(int headerRow) const;
  // Throws StateError on a sheet without rows.
  int getMostLikelyHeaderRow() const;
  void doRemoveEmptyRows();
  std::string toString() const;

 private:
  struct UpdateArgs {
    bool convertSpecialCharacters = false;
  };
  void _doUpdate(UpdateArgs args);
  void _doAdjustRowsToLength(std::size_t length);
  void _doConvertSpecialCharacters();
  std::size_t _getEmptyLastColumns() const;
  void _doRemoveLastColumns(std::size_t count);
  std::size_t _getEmptyLastRows() const;
  void _doRemoveLastRows(std::size_t count);
  void _doUpdateIndex();
};

// A cell text with line breaks and tabs as markers, trimmed, a leading soft hyphen dropped.
// Linear in the cell.
std::string convertSpecialCharactersOnCell(const std::string& cell);
// True when convertSpecialCharactersOnCell gives the cell back as it is: no line breaks or tabs,
// nothing to trim, no leading soft hyphen.
bool isPlainCell(const std::string& cell);
// The size of the cell once its line breaks and tabs are markers (before it is trimmed): the
// most convertSpecialCharactersOnCell makes of it.
std::size_t markedSize(const std::string& cell);

// The text without leading and trailing Unicode white space and U+FEFF.
std::string trimUnicodeWhiteSpace(const std::string& text);

}  // namespace vx
