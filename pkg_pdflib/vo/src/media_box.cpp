/*
 * Parses box text given as two corners and stores it as an origin and a size.
 */
#include <charconv>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/vo/media_box.hpp>
#include <string>
#include <vector>

namespace pdflib {

namespace {

double decimal(const std::string& element, std::string_view text) {
  double value = 0;
  const char* end = element.data() + element.size();
  auto [at, error] = std::from_chars(element.data(), end, value);
  // Requires the whole element to be consumed, so "12pt" fails.
  if (element.empty() || error != std::errc() || at != end) {
    throw vx::FormatException("Invalid number '" + element + "' in box '" + std::string(text) +
                              "'");
  }
  return value;
}

}  // namespace

MediaBox MediaBox::fromString(std::string_view text) {
  std::string bare;
  for (char c : text) {
    if (c != '{' && c != '}') bare += c;
  }
  std::vector<std::string> elements;
  std::size_t start = 0;
  // Splits at each single blank. Two blanks in a row yield an empty element, which decimal refuses
  // if it is among the first four; elements after those are ignored.
  for (std::size_t blank; (blank = bare.find(' ', start)) != std::string::npos; start = blank + 1) {
    elements.push_back(bare.substr(start, blank - start));
  }
  elements.push_back(bare.substr(start));
  if (elements.size() < 4) {
    throw vx::RangeError("A box needs four numbers: '" + std::string(text) + "'");
  }
  const double x0 = decimal(elements[0], text), y0 = decimal(elements[1], text);
  const double x1 = decimal(elements[2], text), y1 = decimal(elements[3], text);
  // "{10 20 110 70}" becomes position 10, 20 and size 100 by 50.
  return MediaBox(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace pdflib
