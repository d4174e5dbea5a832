#include "pkg_colors/color_conversions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "number_text.hpp"
#include "pkg_core/logger.hpp"

namespace vx {

namespace {

Logger& colorsLogger() { return Logger::get("Colors"); }

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::int64_t channel(double fraction) {
  return static_cast<std::int64_t>(std::round(fraction * 255));
}

double huePart(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

RGB withLightness(const RGB& color, double delta) {
  const HSL hsl = RGB2HSL(color);
  const double lightness = std::min(std::max(hsl.lightness + delta, 0.0), 1.0);
  return HSL2RGB(HSL{hsl.hue, hsl.saturation, lightness, 255});
}

}  // namespace

std::string shortHex(std::string_view text) {
  if (lowerCase(text) == "transparent") return "transparent";
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto hash = upper.find('#');
  if (hash != std::string::npos) upper.erase(0, hash + 1);
  return upper.size() > 6 ? upper.substr(upper.size() - 6) : upper;
}

RGB HEX2RGB(std::string_view text) {
  if (text == "null") return RGB(0, 0, 0);
  const std::string hex = shortHex(text);
  if (hex.size() != 6) colorsLogger().info("colors Invalid hex color " + std::string(text));
  auto slice = [&hex](std::size_t from) -> std::int64_t {
    if (from >= hex.size()) return 0;
    return colortext::readInteger(std::string_view(hex).substr(from, 2), 16).value_or(0);
  };
  return RGB(slice(0), slice(2), slice(4));
}

RGB CMYK2RGB(const CMYK& cmyk) {
  const double k = cmyk.black;
  auto from = [k](double ink) {
    // No lower bound: a negative v gives a channel above 255, which reads as 255.
    const double v = std::min(ink * (1 - k) + k, 1.0);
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
  if (max == min) return HSL{0, 0, lightness, 255};
  const double d = max - min;
  const double saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
  double fraction;
  if (max == r) {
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
  if (std::abs(n - max) < 0.000001) return 1;
  double rest = std::fmod(n, max);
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
