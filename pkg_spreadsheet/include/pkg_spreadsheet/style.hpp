#pragma once

#include <cstddef>
#include <string>

namespace vx {

// The style of one sheet cell. A value: equal when all five fields are equal.
struct Style {
  std::string align = "left";
  std::string fontColor = "FF000000";
  std::string backgroundColor = "FFFFFFFF";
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
