/*
 * Checks the text against a strict decimal grammar, then converts it with strtod_l in a fixed "C"
 * locale, so a process locale with a decimal comma changes nothing.
 */
#include "decimal_text.hpp"

#include <locale.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar check keeps strtod from accepting hexadecimal, "inf" and friends.
bool isDecimalNumber(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t intDigits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++intDigits;
  size_t fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++fracDigits;
  }
  // Digits may stand on either side of the point, so "5." and ".5" pass while "." and "+" fail.
  if (intDigits + fracDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return locale;
}
}  // namespace

std::optional<double> parseDecimalText(std::string_view text) {
  if (!isDecimalNumber(text)) return std::nullopt;
  // strtod_l needs a terminating zero, which a string_view does not promise.
  std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, cLocale());
}
