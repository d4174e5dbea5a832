#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pkg_colors/rgb.hpp"

namespace vx {

// Ink fractions from 0 (no ink) to 1 (full ink).
struct CMYK {
  double cyan = 0;
  double magenta = 0;
  double yellow = 0;
  double black = 0;
  std::int64_t alpha = 255;

  int compareTo(const CMYK& other) const;
  // Whole channels print without a fraction: "0, 1, 1, 0".
  std::string toValues() const;
  std::string toString() const;

  bool operator==(const CMYK& other) const = default;
};

}  // namespace vx

template <>
struct std::hash<vx::CMYK> {
  std::size_t operator()(const vx::CMYK& c) const noexcept {
    return vx::hashChannels(c.cyan, c.magenta, c.yellow, c.black, c.alpha);
  }
};
