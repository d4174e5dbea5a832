#pragma once

// An easing curve given as a cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1) and
// (x2, y2), the way the toolkit names its curves.

namespace vx {

// The curve's y where its x is `t` (t in 0..1): x(s) = t is solved by bisection.
inline double cubicBezier(double x1, double y1, double x2, double y2, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const auto at = [](double a, double b, double s) {
    return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (at(x1, x2, mid) < t ? lo : hi) = mid;
  }
  return at(y1, y2, (lo + hi) / 2);
}

}  // namespace vx
