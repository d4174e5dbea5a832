#include "pkg_core/int_extension.hpp"

#include <cmath>
#include <regex>
#include <string>

#include "decimal_text.hpp"
#include "pkg_core/string_extension.hpp"
#include "unicode_text.hpp"

namespace IntExtension {

namespace {
const std::regex& reDouble() {
  static const std::regex re(R"(([+-]?\d*\.?\d+(?:[eE][+-]?\d+)?))", std::regex::ECMAScript);
  return re;
}
}  // namespace

std::optional<std::int64_t> tryParseBytes(std::string_view text) {
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin(), text.end(), match, reDouble())) return std::nullopt;
  std::string numberText = match[1].str();
  std::optional<double> number = parseDecimalText(numberText);
  if (!number) return std::nullopt;

  std::string unit = unicode_text::trim(StringExtension::afterFirst(text, numberText));
  if (unit.empty()) return std::nullopt;
  static constexpr std::string_view kUnits = "BKMGTPEZY";
  // Only ASCII letters upper-case into the unit letters.
  char letter = unit[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  size_t exponent = kUnits.find(letter);
  if (exponent == std::string_view::npos) return std::nullopt;
  double base = unicode_text::toLower(unit).find('i') != std::string::npos ? 1024.0 : 1000.0;

  double bytes = std::trunc(*number * std::pow(base, static_cast<double>(exponent)));
  if (!std::isfinite(bytes) || bytes < -9223372036854775808.0 || bytes >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(bytes);
}

}  // namespace IntExtension
