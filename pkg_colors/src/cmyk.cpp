/*
 * Orders CMYK colours by the first channel that differs, with alpha last, and prints the four
 * inks; alpha takes part in the order but is not printed.
 */
#include "pkg_colors/cmyk.hpp"

#include <cmath>

#include "number_text.hpp"
#include "real_order.hpp"

namespace vx {

namespace {

// Inks are mostly given as whole numbers (0 or 1); those print like integers.
std::string inkText(double ink) {
  // The bound of 1e15 keeps the cast in range, and the sign check sends -0 to realText, which
  // keeps its sign. So 1 prints "1" and 0.5 prints "0.5".
  if (std::isfinite(ink) && ink == std::trunc(ink) && std::abs(ink) < 1e15 && !std::signbit(ink))
    return std::to_string(static_cast<std::int64_t>(ink));
  return colortext::realText(ink);
}

}  // namespace

int CMYK::compareTo(const CMYK& other) const {
  using colortext::compareReals;
  if (int c = compareReals(cyan, other.cyan)) return c;
  if (int c = compareReals(magenta, other.magenta)) return c;
  if (int c = compareReals(yellow, other.yellow)) return c;
  if (int c = compareReals(black, other.black)) return c;
  return colortext::compareInts(alpha, other.alpha);
}

std::string CMYK::toValues() const {
  return inkText(cyan) + ", " + inkText(magenta) + ", " + inkText(yellow) + ", " + inkText(black);
}

std::string CMYK::toString() const { return "CMYK(" + toValues() + ")"; }

}  // namespace vx
