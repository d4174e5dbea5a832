#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pkg_colors/rgb.hpp"
#include "pkg_core_ui/ui_color.hpp"

namespace ColorExtension {

// Each channel as a byte (DoubleExtension::toInt8).
vx::RGB toRGB(const vx::UiColor& c);
vx::UiColor mostContrastingBlackOrWhite(const vx::UiColor& c);
// The grey of the same luma, with c's alpha as a byte.
vx::UiColor monochrome(const vx::UiColor& c);
// Lower or raise the HSL lightness by round(amount / 255 * 100) / 255 (200 lowers it by 78/255);
// the result keeps c's alpha, quantised to a byte.
vx::UiColor darken(const vx::UiColor& c, std::int64_t amount);
vx::UiColor lighten(const vx::UiColor& c, std::int64_t amount);
// "rgba(255,0,0,1.0)"; the all-zero colour gives "rgba(0,0,0,0)".
std::string toRgba(const vx::UiColor& c);

// Six hex digits (with or without "#") are opaque, eight take alpha from the first pair;
// "transparent", "#0" and "0" are the transparent colour. Throws vx::FormatException when the
// text is no hexadecimal number.
vx::UiColor fromHex(std::string_view text);
// A stable opaque colour for any text, from a hash of its UTF-16 code units.
vx::UiColor fromText(std::string_view text);

}  // namespace ColorExtension
