/*
 * Reads the "#" forms and the "argb", "rgba" and "rgb" forms into an RgbColor. Each branch
 * collects red, green and blue on a scale of 0 to 255 and the opacity on a scale of 0 to 1; the
 * return statement alone divides the three colours by 255. A text in another form throws, which
 * parseColor takes as the sign to try CMYK.
 */
#include "pkg_pdflib/generator/mixins/rgb_color_parser_mixin.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "color_items.hpp"
#include "pkg_core/double_extension.hpp"
#include "pkg_core/vx_exception.hpp"

namespace pdflib::generator {

namespace {

double rounded(double x) { return DoubleExtension::toPrecisionV1(x, 6); }

// A hexadecimal text; none when it is empty or holds another character.
std::optional<std::uint64_t> hexValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    // Each digit moves the value up by four bits, so beyond 16 digits the first ones fall out at
    // the top.
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return value;
}

// A two-digit group of "#AARRGGBB" / "#RRGGBB"; an invalid group counts as 1.
double group(std::string_view text, std::size_t at) {
  return static_cast<double>(hexValue(text.substr(at, 2)).value_or(1));
}

}  // namespace

RgbColor RgbColorParserMixin::parseRgb(std::string_view text, double alpha, double tint) {
  // The caller's alpha holds unless the text brings an opacity of its own.
  double opacity = alpha;
  double red = 0;
  double green = 0;
  double blue = 0;
  // Eight digits start with the opacity: "#80FF0000" gives 128 / 255, about 0.502, and a red of
  // 255.
  if (text.starts_with('#') && text.size() == 9) {
    opacity = group(text, 1) / 255;
    red = group(text, 3);
    green = group(text, 5);
    blue = group(text, 7);
  } else if (text.starts_with('#') && text.size() == 7) {
    red = group(text, 1);
    green = group(text, 3);
    blue = group(text, 5);
  } else if (text.starts_with('#')) {
    // Only the low 32 bits of the number count; a longer text keeps its last eight digits.
    const std::string_view digits = text.substr(1);
    // The whole text is checked before it is shortened, so a wrong character in the dropped part
    // also makes the number 0.
    const bool valid = hexValue(digits).has_value();
    const std::uint32_t v =
        valid ? static_cast<std::uint32_t>(
                    *hexValue(digits.size() > 8 ? digits.substr(digits.size() - 8) : digits))
              : 0;
    const std::uint32_t a = (v >> 24) & 255;
    // A zero top byte leaves the caller's alpha in place. "#12345" is the number 0x00012345: its
    // top byte is 0, red is 1, green 35 and blue 69.
    if (a != 0) opacity = a / 255.0;
    red = (v >> 16) & 255;
    green = (v >> 8) & 255;
    blue = v & 255;
  } else if (text.starts_with("argb")) {
    const auto items = color_items::itemsOf(text);
    // The opacity is a fraction and the colours are integers, as in "argb(0.5, 255, 0, 0)"; an
    // unreadable opacity counts as 1, an unreadable colour as 0.
    opacity = color_items::realOr(color_items::at(items, 0), 1);
    red = static_cast<double>(color_items::integerOr(color_items::at(items, 1), 0));
    green = static_cast<double>(color_items::integerOr(color_items::at(items, 2), 0));
    blue = static_cast<double>(color_items::integerOr(color_items::at(items, 3), 0));
  } else if (text.starts_with("rgba")) {
    const auto items = color_items::itemsOf(text);
    red = static_cast<double>(color_items::integerOr(color_items::at(items, 0), 0));
    green = static_cast<double>(color_items::integerOr(color_items::at(items, 1), 0));
    blue = static_cast<double>(color_items::integerOr(color_items::at(items, 2), 0));
    opacity = color_items::realOr(color_items::at(items, 3), 1);
  } else if (text.starts_with("rgb")) {
    const auto items = color_items::itemsOf(text);
    red = static_cast<double>(color_items::integerOr(color_items::at(items, 0), 0));
    green = static_cast<double>(color_items::integerOr(color_items::at(items, 1), 0));
    blue = static_cast<double>(color_items::integerOr(color_items::at(items, 2), 0));
  } else {
    throw vx::ArgumentError("Unhandled color");
  }
  return RgbColor(rounded(opacity), rounded(tint), rounded(red / 255), rounded(green / 255),
                  rounded(blue / 255));
}

}  // namespace pdflib::generator
