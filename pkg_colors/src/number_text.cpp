/*
 * Writes real numbers as the shortest text that reads back the same, and reads integers and reals
 * strictly. Writing takes the digits and exponent from to_chars and then places the decimal point
 * itself. Both readers trim white space and return nothing unless the whole remaining text is a
 * number.
 */
#include "number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vx::colortext {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string realText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char buffer[64];
  // Formats the absolute value, because the sign is put in front further down.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
  const std::string_view scientific(buffer, result.ptr);
  const auto e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  const int n = exponent + 1;  // digits before the decimal point
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
  // n decides the form. 100 has digits "1" and n = 3, so two zeros and ".0" are added; 12.5 has
  // "125" and n = 2, so the point goes inside.
  if (n >= count && n <= 21) {
    text += digits + std::string(n - count, '0') + ".0";
  } else if (n > 0 && n <= 21) {
    text += digits.substr(0, n) + "." + digits.substr(n);
  } else if (n > -6 && n <= 0) {
    // 0.05 has n = -1 and gets one zero after the point. 1e-6 is the smallest power of ten written
    // this way; 1e-7 has n = -6 and takes the exponent form.
    text += "0." + std::string(-n, '0') + digits;
  } else {
    text += digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    text += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
  }
  return text;
}

std::optional<std::int64_t> readInteger(std::string_view text, int base) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // One sign is allowed, and it needs digits after it: "-" and "+-5" give nothing.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  // Read the magnitude unsigned so that the most negative value is still in range.
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // The check on end rejects trailing characters, such as "12px".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t limit = std::uint64_t{1} << 63;
  if (negative) {
    if (magnitude > limit) return std::nullopt;
    // 2^63 does not fit in a positive int64, so the lowest value is returned directly and not by
    // negation.
    return magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude >= limit) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<double> readReal(std::string_view text) {
  text = trimmed(text);
  // from_chars does not accept a leading plus, so it is removed here; a minus is left for it to
  // read.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value beyond the range of double, such as "1e400", is also an error and gives nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vx::colortext
