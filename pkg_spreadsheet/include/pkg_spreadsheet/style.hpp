#pragma once

#include <cstddef>
#include <string>

#include "pkg_spreadsheet/style_text.hpp"

namespace vx {

// The style of one sheet cell. A value: equal when all five fields are equal.
struct Style {
  StyleText align = defaultStyle().align;
  StyleText fontColor = defaultStyle().fontColor;
  StyleText backgroundColor = defaultStyle().backgroundColor;
  bool bold = false;
  bool italic = false;

  static const Style& defaultStyle();

  bool operator==(const Style&) const = default;
  std::size_t hashCode() const;
  std::string toString() const;
};

}  // namespace vx

template <>
struct std::hash<vx::Style> {
  std::size_t operator()(const vx::Style& s) const { return s.hashCode(); }
};
