/*
 * Converts, mixes and composites colours whose channels are reals from 0 to 1. Packing goes
 * through byteOf, and the optional-aware interpolation settles absent ends before it calls the
 * plain lerp.
 */
#include "pkg_themes/argb.hpp"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Clamping comes first so that an out-of-range channel cannot spill into its neighbour when toArgb
// shifts it; 0.5 gives 127.5, which rounds to 128.
std::uint32_t byteOf(double v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

UiColor lerp(const UiColor& a, const UiColor& b, double t) {
  return UiColor{a.alpha + (b.alpha - a.alpha) * t, a.red + (b.red - a.red) * t,
                 a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

}  // namespace

std::uint32_t toArgb(const UiColor& c) {
  return byteOf(c.alpha) << 24 | byteOf(c.red) << 16 | byteOf(c.green) << 8 | byteOf(c.blue);
}

UiColor withAlpha(const UiColor& c, int alpha) {
  return UiColor{std::clamp(alpha, 0, 255) / 255.0, c.red, c.green, c.blue};
}

std::optional<UiColor> lerpColor(const std::optional<UiColor>& a, const std::optional<UiColor>& b,
                                 double t) {
  if (!a && !b) return std::nullopt;
  // Borrowing the other end's red, green and blue makes only the alpha change, so the colour fades
  // in without darkening.
  if (!a) return lerp(UiColor{0, b->red, b->green, b->blue}, *b, t);
  if (!b) return lerp(*a, UiColor{0, a->red, a->green, a->blue}, t);
  return lerp(*a, *b, t);
}

std::optional<double> lerpDouble(const std::optional<double>& a, const std::optional<double>& b,
                                 double t) {
  if (!a && !b) return std::nullopt;
  const double x = a.value_or(0), y = b.value_or(0);
  return x + (y - x) * t;
}

UiColor blend(const UiColor& bottom, const UiColor& top) {
  const double a = top.alpha + bottom.alpha * (1 - top.alpha);
  // Two fully transparent colours leave no coverage to divide by.
  if (a <= 0) return UiColor{};
  auto mix = [&](double t, double b) {
    return (t * top.alpha + b * bottom.alpha * (1 - top.alpha)) / a;
  };
  return UiColor{a, mix(top.red, bottom.red), mix(top.green, bottom.green),
                 mix(top.blue, bottom.blue)};
}

}  // namespace vx
