#pragma once

#include <cstdint>
#include <optional>

#include "pkg_core_ui/ui_color.hpp"

namespace vx {

// A colour written 0xAARRGGBB.
constexpr UiColor argb(std::uint32_t v) {
  return UiColor{((v >> 24) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0,
                 (v & 0xFF) / 255.0};
}

// The colour as 0xAARRGGBB, each channel rounded to a byte.
std::uint32_t toArgb(const UiColor& c);

// The same colour with the alpha given as a byte.
UiColor withAlpha(const UiColor& c, int alpha);

// The toolkit's colour interpolation: an absent end counts as the other end made transparent;
// both absent give nothing.
std::optional<UiColor> lerpColor(const std::optional<UiColor>& a, const std::optional<UiColor>& b,
                                 double t);
// Absent reals count as 0; both absent give nothing.
std::optional<double> lerpDouble(const std::optional<double>& a, const std::optional<double>& b,
                                 double t);

// `top` painted over `bottom` (source-over), opaque when `bottom` is.
UiColor blend(const UiColor& bottom, const UiColor& top);

}  // namespace vx
