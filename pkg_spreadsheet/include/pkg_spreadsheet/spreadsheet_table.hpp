#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "pkg_spreadsheet/style.hpp"

namespace vx {

// A decoded cell: no value, a text, a whole number, a real number or a truth value.
using CellValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

inline bool hasValue(const CellValue& v) { return !std::holds_alternative<std::monostate>(v); }

// One decoded sheet: each cell as the text the facade shows for its value (cellValueText; ""
// for no value), and the style the sheet shows for it, so that the rows become a sheet's rows
// without a copy.
struct SpreadsheetTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<Style>> styles;
  std::size_t maxRows = 0;
  std::size_t maxCols = 0;
};

// The cell text the facade shows for a value: texts unchanged, whole numbers in decimal, real
// numbers as the shortest round-trip decimal text, truth values as "true"/"false".
std::string cellValueText(const CellValue& value);

}  // namespace vx
