#include "pkg_core/double_extension.hpp"

#include <cmath>
#include <string>

#include "pkg_core/vx_exception.hpp"

namespace DoubleExtension {

double toPrecisionV1(double x, int decimals) {
  double scale = std::pow(10.0, decimals);
  double scaled = x * scale;
  if (!std::isfinite(scaled)) {
    throw vx::UnsupportedError("Cannot round the non-finite value " + std::to_string(scaled));
  }
  // std::round is exact on integers, so no detour through a 64-bit integer is needed; values
  // beyond its range are whole numbers already. Zero is kept unsigned, as an integer would be.
  double rounded = std::round(scaled) / scale;
  return rounded == 0.0 ? 0.0 : rounded;
}

bool equals(double x, double other) { return std::fabs(x - other) < 1e-9; }

int toInt8(double x) {
  double scaled = std::round(x * 255.0);
  if (!std::isfinite(scaled)) {
    throw vx::UnsupportedError("Cannot turn the non-finite value " + std::to_string(x) +
                               " into a byte");
  }
  double low = std::fmod(scaled, 256.0);
  if (low < 0) low += 256.0;
  return static_cast<int>(low);
}

}  // namespace DoubleExtension
