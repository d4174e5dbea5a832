/*
 * Rounds a double to five decimals, then prints it as an integer when no fraction remains, else as
 * fixed digits with the tail trimmed, so 2.5 passes through 2.50000 on its way to 2.5.
 */
#include "pdf_number.hpp"

#include <charconv>
#include <cmath>

namespace pdf_engine {

void appendPdfNumber(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;
  // Whole numbers are by far the most common; they skip the fraction work.
  double rounded = std::round(value * 100000.0) / 100000.0;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[64];
  std::to_chars_result result;
  // The bound keeps the cast within the range of long long.
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15) {
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 5);
    char* end = result.ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    result.ptr = end;
  }
  out.append(buffer, result.ptr);
}

std::string pdfNumber(double value) {
  std::string out;
  appendPdfNumber(out, value);
  return out;
}

}  // namespace pdf_engine
