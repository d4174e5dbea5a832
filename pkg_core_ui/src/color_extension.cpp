/*
 * Turns UiColor values, whose channels are fractions from 0 to 1, into bytes, rgba text and
 * related colours, and builds them from hex digits or from arbitrary text. Shade and contrast
 * changes go through vx::RGB bytes and back, so their results land on multiples of 1/255. The
 * functions share no state, and the same input gives the same colour.
 */
#include "pkg_core_ui/color_extension.hpp"

#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "pkg_colors/color_conversions.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/rgb_extension.hpp"

namespace ColorExtension {

namespace {

using vx::RGB;
using vx::UiColor;

double byteFraction(std::int64_t byte) { return static_cast<double>(byte) / 255; }

// The amount is on a 0 to 255 scale, while vx::darken and vx::lighten get a percentage: 51 becomes
// 51 / 255 * 100 = 20. Alpha is not shaded, only rounded to a byte step.
UiColor withLightness(const UiColor& c, std::int64_t amount, bool darker) {
  const RGB rgb(DoubleExtension::toInt8(c.red), DoubleExtension::toInt8(c.green),
                DoubleExtension::toInt8(c.blue));
  const auto passOn =
      static_cast<std::int64_t>(std::round(static_cast<double>(amount) / 255 * 100));
  const RGB moved = darker ? vx::darken(rgb, passOn) : vx::lighten(rgb, passOn);
  return UiColor{byteFraction(DoubleExtension::toInt8(c.alpha)), byteFraction(moved.red()),
                 byteFraction(moved.green()), byteFraction(moved.blue())};
}

// A hexadecimal integer: blanks around it and a leading sign allowed, as the toolkit's integer
// reader takes it.
std::int64_t parseHex(const std::string& text) {
  std::string_view s(text);
  const auto first = s.find_first_not_of(" \t\n\r\f\v");
  const auto last = s.find_last_not_of(" \t\n\r\f\v");
  if (first != std::string_view::npos)
    s = s.substr(first, last - first + 1);
  else
    s = {};
  // std::from_chars takes a minus sign but no plus, so one plus is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  // The end check refuses trailing characters: "12g" stops at the g and throws. A value too large
  // for 64 bits sets error and throws as well.
  if (s.empty() || s.front() == '+' || error != std::errc() || end != s.data() + s.size())
    throw vx::FormatException("Invalid radix-16 number (source: " + text + ")");
  return value;
}

}  // namespace

RGB toRGB(const UiColor& c) {
  return RGB(DoubleExtension::toInt8(c.red), DoubleExtension::toInt8(c.green),
             DoubleExtension::toInt8(c.blue), DoubleExtension::toInt8(c.alpha));
}

UiColor mostContrastingBlackOrWhite(const UiColor& c) {
  return RgbExtension::toColor(toRGB(c).mostContrastingBlackOrWhite());
}

UiColor monochrome(const UiColor& c) { return RgbExtension::toColor(toRGB(c).monochrome()); }

UiColor darken(const UiColor& c, std::int64_t amount) { return withLightness(c, amount, true); }

UiColor lighten(const UiColor& c, std::int64_t amount) { return withLightness(c, amount, false); }

std::string toRgba(const UiColor& c) {
  // The default colour gets this fixed text, with alpha "0" instead of the "0.0" that the code
  // below would produce.
  if (c == UiColor{}) return "rgba(0,0,0,0)";
  const RGB rgb = toRGB(c);
  char alpha[64];
  const auto end =
      std::to_chars(alpha, alpha + sizeof alpha - 2, DoubleExtension::toPrecisionV1(c.alpha, 6),
                    std::chars_format::fixed)
          .ptr;
  std::string alphaText(alpha, end);
  // Fixed notation writes a whole number without a point, so alpha 1 gives "1" and becomes "1.0".
  if (alphaText.find('.') == std::string::npos) alphaText += ".0";
  return "rgba(" + std::to_string(rgb.red()) + "," + std::to_string(rgb.green()) + "," +
         std::to_string(rgb.blue()) + "," + alphaText + ")";
}

UiColor fromHex(std::string_view text) {
  if (text == "transparent" || text == "#0" || text == "0") return UiColor{};
  std::string digits;
  // Six digits, or seven characters counting the "#", carry no alpha, so an opaque one is put in
  // front: "#ff0000" becomes "ffff0000". Eight digits are read with alpha first.
  if (text.size() == 6 || text.size() == 7) digits = "ff";
  std::string rest(text);
  if (const auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
  digits += rest;
  for (char& ch : digits) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::int64_t value = parseHex(digits);
  return UiColor{byteFraction((value >> 24) & 0xFF), byteFraction((value >> 16) & 0xFF),
                 byteFraction((value >> 8) & 0xFF), byteFraction(value & 0xFF)};
}

UiColor fromText(std::string_view text) {
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // Hashes UTF-16 units, not UTF-8 bytes. "ab" gives 97 * 31 + 98 = 3105.
  std::uint64_t hash = 0;  // wraps around like a 64-bit integer
  for (int32_t i = 0; i < units.length(); ++i) hash = hash * 31 + units.charAt(i);
  const auto signedHash = static_cast<std::int64_t>(hash);
  // The absolute value; the most negative value stays as it is (and is a multiple of 2^24).
  const std::int64_t magnitude = signedHash == INT64_MIN ? signedHash : std::llabs(signedHash);
  constexpr std::int64_t range = std::int64_t{1} << 24;
  // Adding range before the second remainder keeps the result within 0 to 2^24 - 1 even for a
  // negative magnitude.
  const std::int64_t v = ((magnitude % range) + range) % range;
  // Red comes from the top byte, green from the lowest and blue from the middle one: 3105 is
  // 0x000C21, so red is 0, green 33 and blue 12, each over 255.
  return UiColor{1.0, byteFraction((v >> 16) & 0xFF), byteFraction(v & 0xFF),
                 byteFraction((v >> 8) & 0xFF)};
}

}  // namespace ColorExtension
