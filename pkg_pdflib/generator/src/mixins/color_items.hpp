#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdflib::generator::color_items {

// The items of "form(a, b, c)" or "form a b c".
std::vector<std::string> itemsOf(std::string_view text);
// The item at `index`; vx::RangeError beyond the last one.
const std::string& at(const std::vector<std::string>& items, std::size_t index);
// An optional sign and decimal digits, or "0x" and hex digits (white space around ignored).
std::int64_t integerOr(const std::string& item, std::int64_t fallback);
// A decimal number with optional sign, fraction and exponent.
double realOr(const std::string& item, double fallback);

}  // namespace pdflib::generator::color_items
