#pragma once

#include <cstddef>
#include <string>
#include <tuple>

namespace pdflib {

// A width and a height, in points.
class BoxSize {
 public:
  BoxSize(double width, double height) : width(width), height(height) {}

  double width;
  double height;

  bool isEmpty() const { return width == 0 && height == 0; }

  std::tuple<double, double> props() const { return {width, height}; }
  bool operator==(const BoxSize& other) const { return props() == other.props(); }
  std::size_t hashCode() const;
  // "BoxSize(width: 595.0, height: 842.0)"
  std::string toString() const;
};

}  // namespace pdflib
