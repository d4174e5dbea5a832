/*
 * Gives a colour its text forms, its luma grey and its sort order, working on channels as red(),
 * green() and blue() read them, clamped to 0..255, while alpha_ is taken as stored.
 */
#include "pkg_colors/rgb.hpp"

#include <cstdio>

#include "real_order.hpp"

namespace vx {

std::string RGB::toHex() const {
  if (isTransparent()) return "transparent";
  // Clamped channels need two digits apiece, so six characters and the terminator fit.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", static_cast<unsigned>(red()),
                static_cast<unsigned>(green()), static_cast<unsigned>(blue()));
  return buffer;
}

RGB RGB::monochrome() const {
  // Summed in this order in double precision and truncated: (128,128,128) gives 127.
  const double sum = (0.299 * static_cast<double>(red()) + 0.587 * static_cast<double>(green())) +
                     0.114 * static_cast<double>(blue());
  const auto luma = static_cast<std::int64_t>(sum);
  return RGB(luma, luma, luma, alpha_);
}

RGB RGB::mostContrastingBlackOrWhite() const {
  // The test is on the truncated luma: 160 still gives white, 161 gives black.
  return monochrome().red() < 161 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// The first difference decides; 999 and 255 tie because both read as 255.
int RGB::compareTo(const RGB& other) const {
  if (int c = colortext::compareInts(red(), other.red())) return c;
  if (int c = colortext::compareInts(green(), other.green())) return c;
  if (int c = colortext::compareInts(blue(), other.blue())) return c;
  return colortext::compareInts(alpha_, other.alpha_);
}

std::string RGB::toValues() const {
  return std::to_string(red()) + ", " + std::to_string(green()) + ", " + std::to_string(blue());
}

std::string RGB::toString() const { return "RGB(" + toValues() + ")"; }

}  // namespace vx
