#pragma once

#include <cstddef>
#include <pkg_pdflib/vo/box_position.hpp>
#include <pkg_pdflib/vo/box_size.hpp>
#include <string>
#include <tuple>

namespace pdflib {

// A position and a size. MediaBox and TrimBox are kinds of it; placements of different kinds
// are never equal, even with the same numbers.
class BoxPlacement {
 public:
  BoxPlacement(double x, double y, double width, double height)
      : BoxPlacement(Kind::placement, x, y, width, height) {}

  // A new placement with the numbers of `position` and `size`.
  static BoxPlacement fromObjects(const BoxPosition& position, const BoxSize& size);

  BoxPosition position;
  BoxSize size;

  std::tuple<BoxPosition, BoxSize> props() const { return {position, size}; }
  bool operator==(const BoxPlacement& other) const {
    return kind_ == other.kind_ && props() == other.props();
  }
  std::size_t hashCode() const;
  // "BoxPlacement(position: ..., size: ...)", with the kind's own name for the kinds.
  std::string toString() const;

 protected:
  enum class Kind { placement, media, trim };
  BoxPlacement(Kind kind, double x, double y, double width, double height)
      : position(x, y), size(width, height), kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace pdflib
