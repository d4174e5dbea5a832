/*
 * Merges text styles and interpolates optional theme values between two themes. The lerp functions
 * share one pattern: two absent inputs give an absent result, and one absent input is replaced by
 * a default-constructed value. Numbers and colours are blended by t, while values that cannot be
 * blended switch over at the midpoint.
 */
#include "pkg_themes/theme_values.hpp"

#include <cmath>

#include "pkg_themes/argb.hpp"

namespace vx {

// Fields set in other win and unset ones keep this style's value, so merging an empty style
// changes nothing.
TextStyle TextStyle::merge(const TextStyle& other) const {
  TextStyle r = *this;
  if (other.color) r.color = other.color;
  if (other.fontSize) r.fontSize = other.fontSize;
  if (other.fontWeight) r.fontWeight = other.fontWeight;
  if (other.fontFamily) r.fontFamily = other.fontFamily;
  return r;
}

std::optional<TextStyle> lerpTextStyle(const std::optional<TextStyle>& a,
                                       const std::optional<TextStyle>& b, double t) {
  if (!a && !b) return std::nullopt;
  const TextStyle x = a.value_or(TextStyle{}), y = b.value_or(TextStyle{});
  TextStyle r;
  r.color = lerpColor(x.color, y.color, t);
  r.fontSize = lerpDouble(x.fontSize, y.fontSize, t);
  // Weight stays unset if neither side has one. Otherwise a missing side counts as 400, so unset
  // to 700 at t 0.5 gives 550.
  if (x.fontWeight || y.fontWeight) {
    r.fontWeight = static_cast<int>(
        std::lround(*lerpDouble(x.fontWeight.value_or(400), y.fontWeight.value_or(400), t)));
  }
  // A family name has no halfway value; t of exactly 0.5 already takes the second one.
  r.fontFamily = t < 0.5 ? x.fontFamily : y.fontFamily;
  return r;
}

std::optional<EdgeInsets> lerpEdgeInsets(const std::optional<EdgeInsets>& a,
                                         const std::optional<EdgeInsets>& b, double t) {
  if (!a && !b) return std::nullopt;
  const EdgeInsets x = a.value_or(EdgeInsets{}), y = b.value_or(EdgeInsets{});
  // t is not clamped, so values outside 0 to 1 extrapolate.
  auto l = [t](double p, double q) { return p + (q - p) * t; };
  return EdgeInsets{l(x.left, y.left), l(x.top, y.top), l(x.right, y.right), l(x.bottom, y.bottom)};
}

std::optional<BoxDecoration> lerpDecoration(const std::optional<BoxDecoration>& a,
                                            const std::optional<BoxDecoration>& b, double t) {
  if (!a && !b) return std::nullopt;
  const BoxDecoration x = a.value_or(BoxDecoration{}), y = b.value_or(BoxDecoration{});
  BoxDecoration r;
  r.color = lerpColor(x.color, y.color, t);
  if (x.border || y.border) {
    // A missing border passes no colour but a width of 0, so a border appearing against none grows
    // from zero width. The enclosing check ensures at least one colour is present.
    const auto xc = x.border ? std::optional<UiColor>(x.border->color) : std::nullopt;
    const auto yc = y.border ? std::optional<UiColor>(y.border->color) : std::nullopt;
    r.border = BorderSide{*lerpColor(xc, yc, t),
                          *lerpDouble(x.border ? std::optional<double>(x.border->width) : 0.0,
                                      y.border ? std::optional<double>(y.border->width) : 0.0, t)};
  }
  // A side without radii starts from BorderRadius's defaults, and each corner is blended on its
  // own.
  if (x.borderRadius || y.borderRadius) {
    const BorderRadius p = x.borderRadius.value_or(BorderRadius{});
    const BorderRadius q = y.borderRadius.value_or(BorderRadius{});
    auto l = [t](double u, double v) { return u + (v - u) * t; };
    r.borderRadius = BorderRadius{l(p.topLeft, q.topLeft), l(p.topRight, q.topRight),
                                  l(p.bottomLeft, q.bottomLeft), l(p.bottomRight, q.bottomRight)};
  }
  // Shadows are taken whole from one side, not blended.
  r.boxShadow = t < 0.5 ? x.boxShadow : y.boxShadow;
  return r;
}

}  // namespace vx
