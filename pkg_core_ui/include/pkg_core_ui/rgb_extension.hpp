#pragma once

#include "pkg_colors/rgb.hpp"
#include "pkg_core_ui/ui_color.hpp"

namespace RgbExtension {

// Alpha from the low 8 bits of the stored alpha; red, green and blue as read (0..255); each
// divided by 255.
vx::UiColor toColor(const vx::RGB& v);

}  // namespace RgbExtension
