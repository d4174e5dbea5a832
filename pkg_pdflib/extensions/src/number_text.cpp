/*
 * Writes a double with the fewest digits that read back to the same value.
 */
#include <charconv>
#include <cmath>
#include <pkg_pdflib/extensions/number_text.hpp>

namespace pdflib {

std::string shortestDecimal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // A whole number gets a fraction: 5 becomes 5.0, while 1e+30 stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace pdflib
