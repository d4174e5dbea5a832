/*
 * Hashes and prints a width and a height.
 */
#include <functional>
#include <pkg_pdflib/extensions/number_text.hpp>
#include <pkg_pdflib/vo/box_size.hpp>

namespace pdflib {

std::size_t BoxSize::hashCode() const {
  // The factor 31 normally separates a portrait size from its landscape twin.
  return std::hash<double>()(width) * 31 + std::hash<double>()(height);
}

std::string BoxSize::toString() const {
  return "BoxSize(width: " + shortestDecimal(width) + ", height: " + shortestDecimal(height) + ")";
}

}  // namespace pdflib
