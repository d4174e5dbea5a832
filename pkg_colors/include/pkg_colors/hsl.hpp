#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pkg_colors/rgb.hpp"

namespace vx {

// Hue in degrees (0 <= hue < 360 in every value the package makes), saturation and lightness
// as fractions 0..1.
struct HSL {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
  std::int64_t alpha = 255;

  // Channel by channel: -0 before +0, NaN after every number and equal to NaN.
  int compareTo(const HSL& other) const;
  std::string toValues() const;
  std::string toString() const;

  bool operator==(const HSL& other) const = default;
};

}  // namespace vx

template <>
struct std::hash<vx::HSL> {
  std::size_t operator()(const vx::HSL& c) const noexcept {
    return vx::hashChannels(c.hue, c.saturation, c.lightness, c.alpha);
  }
};
