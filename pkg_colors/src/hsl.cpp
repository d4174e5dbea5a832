/*
 * Orders HSL colours by hue, saturation, lightness and then alpha, and prints the first three as
 * real numbers.
 */
#include "pkg_colors/hsl.hpp"

#include "number_text.hpp"
#include "real_order.hpp"

namespace vx {

int HSL::compareTo(const HSL& other) const {
  using colortext::compareReals;
  if (int c = compareReals(hue, other.hue)) return c;
  if (int c = compareReals(saturation, other.saturation)) return c;
  if (int c = compareReals(lightness, other.lightness)) return c;
  return colortext::compareInts(alpha, other.alpha);
}

// Whole numbers keep their fraction here, unlike the CMYK inks: 120, 1 and 0.5 print "120.0, 1.0,
// 0.5".
std::string HSL::toValues() const {
  using colortext::realText;
  return realText(hue) + ", " + realText(saturation) + ", " + realText(lightness);
}

std::string HSL::toString() const { return "HSL(" + toValues() + ")"; }

}  // namespace vx
