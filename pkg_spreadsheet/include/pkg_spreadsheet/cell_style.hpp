#pragma once

#include <string>

namespace vx {

// The colours of one decoded cell, eight upper-case hex digits with alpha first.
struct CellStyle {
  std::string foreground = "FF000000";
  std::string background = "FFFFFFFF";

  static const CellStyle& defaultStyle();

  bool operator==(const CellStyle&) const = default;
  std::string toString() const {
    return "CellStyle(foreground: " + foreground + ", background: " + background + ")";
  }
};

}  // namespace vx
