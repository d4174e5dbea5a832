#pragma once

#include <cmath>
#include <cstdint>

namespace vx::colortext {

// Numeric order with -0 before +0, and NaN after every number and equal to NaN.
inline int compareReals(double a, double b) {
  if (std::isnan(a)) return std::isnan(b) ? 0 : 1;
  if (std::isnan(b)) return -1;
  if (a < b) return -1;
  if (a > b) return 1;
  return static_cast<int>(std::signbit(b)) - static_cast<int>(std::signbit(a));
}

inline int compareInts(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace vx::colortext
