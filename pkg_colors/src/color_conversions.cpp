/*
 * Converts colours between hex text, RGB, CMYK and HSL, and lightens or darkens them by way of
 * HSL. Hex text is first normalised by shortHex and then read in pairs of digits. Hue is in
 * degrees outside and a fraction of the circle inside, and the results of all conversions are
 * opaque.
 */
#include "pkg_colors/color_conversions.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "number_text.hpp"
#include "pkg_core/logger.hpp"

namespace vx {

namespace {

Logger& colorsLogger() { return Logger::get("Colors"); }

icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::int64_t channel(double fraction) {
  return static_cast<std::int64_t>(std::round(fraction * 255));
}

// Gives one channel from the hue position t, which the caller shifts by a third for red and blue;
// the first two lines wrap it back into 0..1.
double huePart(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

// White darkened by 51 goes from lightness 1 to 0.8, which gives 204 in each channel.
RGB withLightness(const RGB& color, double delta) {
  const HSL hsl = RGB2HSL(color);
  const double lightness = std::min(std::max(hsl.lightness + delta, 0.0), 1.0);
  return HSL2RGB(HSL{hsl.hue, hsl.saturation, lightness, 255});
}

}  // namespace

std::string shortHex(std::string_view text) {
  // Case rules and lengths are those of the UTF-16 text.
  icu::UnicodeString units = utf16(text);
  icu::UnicodeString lower(units);
  if (lower.toLower(icu::Locale::getRoot()) == icu::UnicodeString(u"transparent"))
    return "transparent";
  units.toUpper(icu::Locale::getRoot());
  if (const int32_t hash = units.indexOf(u'#'); hash >= 0) units.remove(0, hash + 1);
  // Keeps the end of the text, so "64BDBDBD" becomes "BDBDBD" and the leading pair is dropped.
  if (units.length() > 6) units.remove(0, units.length() - 6);
  std::string out;
  return units.toUTF8String(out);
}

RGB HEX2RGB(std::string_view text) {
  if (text == "null") return RGB(0, 0, 0);
  const icu::UnicodeString hex = utf16(shortHex(text));
  if (hex.length() != 6) colorsLogger().info("colors Invalid hex color " + std::string(text));
  // Short text still gives what it holds: "12345" is logged, then read as "12", "34" and "5", that
  // is 18, 52 and 5.
  auto slice = [&hex](int32_t from) -> std::int64_t {
    if (from >= hex.length()) return 0;
    std::string part;
    icu::UnicodeString(hex, from, 2).toUTF8String(part);
    return colortext::readInteger(part, 16).value_or(0);
  };
  return RGB(slice(0), slice(2), slice(4));
}

RGB CMYK2RGB(const CMYK& cmyk) {
  const double k = cmyk.black;
  auto from = [k](double ink) {
    // No lower bound: a negative v gives a channel above 255, which reads as 255.
    const double v = std::min(ink * (1 - k) + k, 1.0);
    // Cyan 0.2 with black 0.5 gives v = 0.2 * 0.5 + 0.5 = 0.6, so red is 0.4 * 255 = 102.
    return static_cast<std::int64_t>(std::round((1 - v) * 255));
  };
  return RGB(from(cmyk.cyan), from(cmyk.magenta), from(cmyk.yellow));
}

HSL RGB2HSL(const RGB& rgb) {
  const double r = static_cast<double>(rgb.red()) / 255.0;
  const double g = static_cast<double>(rgb.green()) / 255.0;
  const double b = static_cast<double>(rgb.blue()) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double lightness = (max + min) / 2;
  // A grey has no hue, and d would be 0 in the divisions below.
  if (max == min) return HSL{0, 0, lightness, 255};
  const double d = max - min;
  const double saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
  double fraction;
  if (max == r) {
    // The 6 keeps the hue from going negative: for 255, 0, 255 the quotient is -1, which becomes 5
    // and then 300 degrees.
    fraction = (g - b) / d + (g < b ? 6 : 0);
  } else if (max == g) {
    fraction = (b - r) / d + 2;
  } else {
    fraction = (r - g) / d + 4;
  }
  fraction /= 6;
  return HSL{fraction * 360, saturation, lightness, 255};
}

double bound01(double n, double max) {
  if (max != 360) n = std::min(max, std::max(0.0, n));
  // Without this, fmod would turn the maximum into 0, and full lightness would come out black.
  if (std::abs(n - max) < 0.000001) return 1;
  double rest = std::fmod(n, max);
  // A negative hue wraps round the circle: -30 becomes 330.
  if (rest < 0) rest += max;
  return rest / max;
}

RGB HSL2RGB(const HSL& hsl) {
  const double h = bound01(hsl.hue, 360);
  const double s = bound01(hsl.saturation * 100, 100);
  const double l = bound01(hsl.lightness * 100, 100);
  if (s == 0) return RGB(channel(l), channel(l), channel(l));
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  return RGB(channel(huePart(p, q, h + 1.0 / 3)), channel(huePart(p, q, h)),
             channel(huePart(p, q, h - 1.0 / 3)));
}

RGB darken(const RGB& color, std::int64_t amount) {
  return withLightness(color, -(static_cast<double>(amount) / 255.0));
}

RGB lighten(const RGB& color, std::int64_t amount) {
  return withLightness(color, static_cast<double>(amount) / 255.0);
}

}  // namespace vx
