/*
 * Pairs a position with a size and derives hash and text from both parts.
 */
#include <pkg_pdflib/vo/box_placement.hpp>

namespace pdflib {

BoxPlacement BoxPlacement::fromObjects(const BoxPosition& position, const BoxSize& size) {
  return BoxPlacement(position.x, position.y, size.width, size.height);
}

// The kind is mixed in too, so a media box and a trim box with equal numbers normally hash apart.
std::size_t BoxPlacement::hashCode() const {
  return (static_cast<std::size_t>(kind_) * 31 + position.hashCode()) * 31 + size.hashCode();
}

std::string BoxPlacement::toString() const {
  const char* name = kind_ == Kind::media  ? "MediaBox"
                     : kind_ == Kind::trim ? "TrimBox"
                                           : "BoxPlacement";
  return std::string(name) + "(position: " + position.toString() + ", size: " + size.toString() +
         ")";
}

}  // namespace pdflib
