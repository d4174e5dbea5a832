#pragma once

#include <cstddef>
#include <string>
#include <tuple>

namespace pdflib {

// A point on a PDF page, in points.
class BoxPosition {
 public:
  BoxPosition(double x, double y) : x(x), y(y) {}

  double x;
  double y;

  std::tuple<double, double> props() const { return {x, y}; }
  bool operator==(const BoxPosition& other) const { return props() == other.props(); }
  std::size_t hashCode() const;
  // "BoxPosition(x: 0.0, y: 0.0)"
  std::string toString() const;
};

}  // namespace pdflib
