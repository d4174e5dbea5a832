/*
 * Turns colour text into an RGB. Text inside parentheses is cut at the commas: a single part is
 * looked up as a table name and otherwise read as hex, while two or more parts are channels. The
 * lower-cased copy serves just to spot "transparent", so names keep their case for the lookup.
 */
#include <cmath>
#include <string>
#include <vector>

#include "number_text.hpp"
#include "pkg_colors/color_conversions.hpp"
#include "pkg_colors/color_table.hpp"
#include "pkg_colors/rgb.hpp"

namespace vx {

namespace {

// The double-precision product 255 * 0.01, one ulp above 2.55.
constexpr double kPercentScale = 255 * 0.01;

// Unreadable text counts as 0. "50%" scales to just over 127.5 and rounds to 128.
std::int64_t channelOf(std::string_view part) {
  const auto percent = part.rfind('%');
  if (percent == std::string_view::npos) return colortext::readInteger(part, 10).value_or(0);
  const double scaled = colortext::readReal(part.substr(0, percent)).value_or(0) * kPercentScale;
  const double rounded = std::round(scaled);
  // Infinite, NaN or beyond the 64-bit range has no channel value; such a part gives 0.
  if (!std::isfinite(rounded) || rounded < -0x1p63 || rounded >= 0x1p63) return 0;
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

RGB RGB::fromString(std::string_view input) {
  std::string lower(input);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "transparent") return RGB(0, 0, 0, 0);

  std::string_view text = input.empty() ? std::string_view("rgb(0,0,0)") : input;
  if (const auto open = text.find('('); open != std::string_view::npos)
    text.remove_prefix(open + 1);
  if (const auto close = text.find(')'); close != std::string_view::npos)
    text = text.substr(0, close);

  std::vector<std::string_view> parts;
  // Even empty text yields one part, so parts[0] exists below.
  for (std::size_t from = 0;;) {
    const auto comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }

  if (parts.size() == 1) {
    std::string_view part = parts.front();
    if (!part.empty() && part.front() == '#') part.remove_prefix(1);
    // An unknown name gives an empty string, and the part itself is then read as hex.
    const std::string hex = name2hex(part);
    return HEX2RGB(hex.empty() ? part : std::string_view(hex));
  }
  return RGB(channelOf(parts[0]), channelOf(parts[1]), parts.size() > 2 ? channelOf(parts[2]) : 0);
}

}  // namespace vx
