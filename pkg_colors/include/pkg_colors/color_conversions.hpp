#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pkg_colors/cmyk.hpp"
#include "pkg_colors/hsl.hpp"
#include "pkg_colors/rgb.hpp"

namespace vx {

// The hex part of a colour text: upper case, after the first "#", at most the last six
// characters; "transparent" (any case) stays "transparent".
std::string shortHex(std::string_view text);

// Never fails: text that is no six-digit hex colour is logged (info, logger "Colors") and read
// as far as it goes, unreadable channels 0. "null" gives opaque black without a record.
RGB HEX2RGB(std::string_view text);

RGB CMYK2RGB(const CMYK& cmyk);
HSL RGB2HSL(const RGB& rgb);
RGB HSL2RGB(const HSL& hsl);

// Brings n into 0..1 for the given maximum; the hue (maximum 360) is not clamped first.
double bound01(double n, double max);

// Move the HSL lightness by amount/255 (amount in channel units); the result is opaque.
RGB darken(const RGB& color, std::int64_t amount);
RGB lighten(const RGB& color, std::int64_t amount);

}  // namespace vx
