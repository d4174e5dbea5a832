/*
 * Hashes and prints a coordinate pair.
 */
#include <functional>
#include <pkg_pdflib/extensions/number_text.hpp>
#include <pkg_pdflib/vo/box_position.hpp>

namespace pdflib {

std::size_t BoxPosition::hashCode() const {
  // Weighting x by 31 normally keeps swapped coordinates from hashing alike.
  return std::hash<double>()(x) * 31 + std::hash<double>()(y);
}

std::string BoxPosition::toString() const {
  return "BoxPosition(x: " + shortestDecimal(x) + ", y: " + shortestDecimal(y) + ")";
}

}  // namespace pdflib
