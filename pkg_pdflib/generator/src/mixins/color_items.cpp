/*
 * Cuts a colour text into its items and reads single items as numbers. The colour parsers call
 * itemsOf first, fetch each item with at, which throws when it is missing, and pass it to
 * integerOr or realOr, which answer an unreadable item with the caller's fallback.
 */
#include "color_items.hpp"

#include <charconv>
#include <cstdint>

#include "pkg_core/string_extension.hpp"
#include "pkg_core/vx_exception.hpp"

namespace pdflib::generator::color_items {

namespace {

// Keeps empty parts, so "1,,2" gives three parts, and returns at least one part even for an empty
// text.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(at, start);
    // Without a further separator, found is npos and the count becomes larger than the rest, which
    // substr cuts to the end of the text.
    parts.push_back(text.substr(start, found - start));
    if (found == std::string::npos) return parts;
    start = found + 1;
  }
}

std::string trimmed(const std::string& item) {
  const auto first = item.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return item.substr(first, item.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::string> itemsOf(std::string_view text) {
  const std::string inner = StringExtension::between(text, "(", ")");
  std::vector<std::string> items = split(inner, ',');
  // A single item means that the brackets gave no comma, so the text is read in its other form:
  // "rgb 1 2 3" is cut after the first blank and then at each blank.
  if (items.size() == 1) items = split(StringExtension::afterFirst(text, " "), ' ');
  return items;
}

const std::string& at(const std::vector<std::string>& items, std::size_t index) {
  if (index >= items.size()) {
    throw vx::RangeError("Colour item " + std::to_string(index) + " is missing");
  }
  return items[index];
}

// Reads "-12" as -12 and "0x1F" as 31; "12px", "0.5" and a number too large for 64 bits give the
// fallback.
std::int64_t integerOr(const std::string& item, std::int64_t fallback) {
  const std::string t = trimmed(item);
  std::string_view digits = t;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // std::from_chars does not take the "0x" itself, so it is cut off here and turned into the base.
  if (digits.starts_with("0x")) {
    digits.remove_prefix(2);
    base = 16;
  }
  if (digits.empty()) return fallback;
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // Digits followed by other characters stop the scan early; comparing the end rejects such an
  // item as a whole.
  if (error != std::errc() || end != digits.data() + digits.size()) return fallback;
  return negative ? -value : value;
}

double realOr(const std::string& item, double fallback) {
  const std::string t = trimmed(item);
  std::string_view number = t;
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped first.
  if (number.starts_with('+')) number.remove_prefix(1);
  if (number.empty()) return fallback;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return fallback;
  return value;
}

}  // namespace pdflib::generator::color_items
