#pragma once

#include <string>
#include <string_view>

#include "pkg_spreadsheet/spreadsheet_table.hpp"

namespace vx {

// A number text as a whole number (decimal with optional sign, or hexadecimal after "0x") or,
// failing that, a real number (fraction, exponent, NaN, Infinity). White space around is
// ignored. Any other text throws FormatException.
CellValue readNumber(std::string_view text);

// cellValueText(readNumber(text)). Most number cells already hold the decimal form of a whole
// number, which is then its own text. Throws FormatException like readNumber.
std::string numberText(std::string_view text);

// Only the whole-number reading of readNumber; throws FormatException.
std::int64_t readWholeNumber(std::string_view text);

// A real number as the shortest decimal text that reads back as the same value: "3.0" for whole
// values, exponent form from 1e21 upwards and below 1e-6 ("1e+21", "1e-7"), NaN, Infinity.
std::string formatDouble(double value);

}  // namespace vx
