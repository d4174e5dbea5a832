/*
 * Reads a byte count from a text such as "1.5 MB". The first number in the text is multiplied by a
 * power of 1000 or 1024 that the first letter after it selects. A missing number, a missing or
 * unknown unit, or a result outside 64 bits gives no value.
 */
#include "pkg_core/int_extension.hpp"

#include <cmath>
#include <string>

#include "decimal_text.hpp"
#include "pkg_core/string_extension.hpp"
#include "unicode_text.hpp"

namespace IntExtension {

namespace {

bool isDigit(std::string_view text, size_t i) {
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

size_t digitRun(std::string_view text, size_t i) {
  size_t end = i;
  while (isDigit(text, end)) ++end;
  return end;
}

// The first number in the text, as the ECMAScript expression
// "[+-]?\d*\.?\d+(?:[eE][+-]?\d+)?" would find it (ASCII digits). Written out by hand: the
// standard library's regular expressions do not build warning-free under the sanitizers.
std::optional<std::string_view> firstNumber(std::string_view text) {
  for (size_t start = 0; start < text.size(); ++start) {
    size_t i = start;
    if (text[i] == '+' || text[i] == '-') ++i;
    size_t intEnd = digitRun(text, i);
    size_t end;
    // A dot counts only with a digit behind it: ".5" is a number, while "1." yields "1".
    if (intEnd < text.size() && text[intEnd] == '.' && isDigit(text, intEnd + 1)) {
      end = digitRun(text, intEnd + 1);
    } else if (intEnd > i) {
      end = intEnd;
    } else {
      continue;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      size_t exponent = end + 1;
      if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
      // An exponent without digits is left out of the number, so "2e+x" yields "2".
      if (isDigit(text, exponent)) end = digitRun(text, exponent);
    }
    return text.substr(start, end - start);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> tryParseBytes(std::string_view text) {
  std::optional<std::string_view> found = firstNumber(text);
  if (!found) return std::nullopt;
  std::string numberText(*found);
  std::optional<double> number = parseDecimalText(numberText);
  if (!number) return std::nullopt;

  // The number was found at its leftmost place, so searching for its text again hits the same
  // spot.
  std::string unit = unicode_text::trim(StringExtension::afterFirst(text, numberText));
  if (unit.empty()) return std::nullopt;
  static constexpr std::string_view kUnits = "BKMGTPEZY";
  // Only ASCII letters upper-case into the unit letters.
  char letter = unit[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // The position in kUnits is the exponent: B is 0, K is 1, M is 2. So "1.5 MB" gives 1.5 * 1000^2
  // = 1500000, and "2 KiB" gives 2 * 1024 = 2048.
  size_t exponent = kUnits.find(letter);
  if (exponent == std::string_view::npos) return std::nullopt;
  double base = unicode_text::toLower(unit).find('i') != std::string::npos ? 1024.0 : 1000.0;

  double bytes = std::trunc(*number * std::pow(base, static_cast<double>(exponent)));
  // The upper bound is exclusive because 2^63 itself does not fit, and casting a double that is
  // out of range is undefined.
  if (!std::isfinite(bytes) || bytes < -9223372036854775808.0 || bytes >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(bytes);
}

}  // namespace IntExtension
