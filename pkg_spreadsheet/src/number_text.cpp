/*
 * Turns the text of numbers into typed cell values, and cell values back into text. readNumber
 * trims the text and tries the whole-number reading before the decimal one, so the type of the
 * result follows from how the text is written: "42" gives an integer, "42.0" a double. numberText
 * yields the text of that round trip, with a short cut for text already in its final form. Text
 * that fits neither reading ends in a FormatException that quotes it untrimmed.
 */
#include "pkg_spreadsheet/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimAscii(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes an optional sign, then decimal digits or 0x with hexadecimal digits: "-0x10" gives -16. A
// failure is returned, not thrown, so that readNumber can go on to the decimal reading; decimal
// digits too large for 64 bits become a double there.
std::optional<std::int64_t> tryWhole(std::string_view s) {
  if (s.empty()) return std::nullopt;
  bool negative = false;
  std::string_view body = s;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  int base = 10;
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    base = 16;
    body.remove_prefix(2);
  }
  if (body.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude, base);
  // from_chars stops at the first character it cannot use, so without the check of the end "12abc"
  // would read as 12. For an unsigned target it accepts no minus sign, which refuses "+-5".
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  if (negative) {
    // The negative side reaches one further, to a magnitude of 2^63. The negation is done on the
    // unsigned value, where wrapping is defined; negating that number as a signed one would
    // overflow.
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(magnitude);
}

// Decimal notation only: [sign] (digits [. digits] | . digits) [e [sign] digits].
bool isDecimalReal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." does
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

std::optional<double> tryReal(std::string_view s) {
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  // from_chars would also take spellings such as "inf" and "nan", so the form is checked first.
  // The check also guarantees that body is not empty when its front is read.
  if (!isDecimalReal(s)) return std::nullopt;
  std::string_view body = s;
  // from_chars accepts no leading plus sign.
  if (body.front() == '+') body.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars leaves value untouched in this case, so the result has to be made here.
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of doubles: the reading saturates like any decimal reader would.
    bool negative = body.front() == '-';
    auto e = body.find_first_of("eE");
    bool tiny = e != std::string_view::npos && body.find('-', e) != std::string_view::npos;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

}  // namespace

CellValue readNumber(std::string_view text) {
  std::string_view s = trimAscii(text);
  if (auto whole = tryWhole(s)) return *whole;
  if (auto real = tryReal(s)) return *real;
  throw FormatException("Invalid number: \"" + std::string(text) + "\"");
}

std::string numberText(std::string_view text) {
  // No sign but '-', no leading zero, not "-0", and few enough digits to fit any whole number.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // Anything else takes the full route: "007" becomes "7", "-0" becomes "0" and "1.50" becomes
  // "1.5".
  const bool canonical = !digits.empty() && digits.size() <= 18 &&
                         (digits.front() != '0' || text == "0") &&
                         std::all_of(digits.begin(), digits.end(), isDigit);
  if (canonical) return std::string(text);
  return cellValueText(readNumber(text));
}

// There is no fallback to the decimal reading, so "3.0" throws here although readNumber takes it.
std::int64_t readWholeNumber(std::string_view text) {
  if (auto whole = tryWhole(trimAscii(text))) return *whole;
  throw FormatException("Invalid whole number: \"" + std::string(text) + "\"");
}

std::string formatDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits and decimal exponent from the scientific form "d.ddde±x", read in
  // place: every real number cell of a sheet comes here.
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  // The shortest round-trip form of a double has at most 17 significant digits, so they fit.
  char digits[32];
  int k = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  int exponent = 0;
  const char* e = p + 1;
  // to_chars writes a plus sign before an exponent that is not negative, and from_chars would
  // refuse it.
  if (e < end && *e == '+') ++e;
  std::from_chars(e, end, exponent);
  // value = 0.digits × 10^n
  const int n = exponent + 1;

  std::string out;
  if (negative) out += '-';
  // Plain notation runs from 0.000001 (n is -5) up to values below 1e21 (n is 21); 1e-7 and 1e+21
  // are written with an exponent.
  if (n >= -5 && n <= 21) {
    if (n <= 0) {
      out += "0.";
      out.append(-n, '0');
      out.append(digits, k);
    } else if (n >= k) {
      out.append(digits, k);
      // 1500 has the digits 15 and n 4, so two zeros follow. The ".0" makes readNumber read the
      // text back as a double, not as an integer.
      out.append(n - k, '0');
      out += ".0";
    } else {
      out.append(digits, n);
      out += '.';
      out.append(digits + n, k - n);
    }
    return out;
  }
  out += digits[0];
  if (k > 1) {
    out += '.';
    out.append(digits + 1, k - 1);
  }
  // This form has one digit before the point, where n counts from a point before all digits.
  const int shown = n - 1;
  out += 'e';
  out += shown >= 0 ? '+' : '-';
  out += std::to_string(std::abs(shown));
  return out;
}

std::string cellValueText(const CellValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return formatDouble(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace vx
