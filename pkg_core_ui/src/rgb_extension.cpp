/*
 * Converts byte colours to UiColor fractions by dividing by 255; alpha, masked to its low byte,
 * goes first.
 */
#include "pkg_core_ui/rgb_extension.hpp"

namespace RgbExtension {

vx::UiColor toColor(const vx::RGB& v) {
  return vx::UiColor{static_cast<double>(v.alpha() & 0xFF) / 255,
                     static_cast<double>(v.red()) / 255, static_cast<double>(v.green()) / 255,
                     static_cast<double>(v.blue()) / 255};
}

}  // namespace RgbExtension
