#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vx {

template <typename... T>
inline std::size_t hashChannels(const T&... values) {
  std::size_t seed = 0;
  ((seed = seed * 31 + std::hash<T>{}(values)), ...);
  return seed;
}

// A colour of red, green, blue and alpha channels. The channels are stored as passed; every read
// of red, green or blue clamps the stored value to 0..255. Equality compares the stored values.
class RGB {
 public:
  constexpr RGB(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t alpha = 255)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  constexpr std::int64_t red() const { return std::clamp<std::int64_t>(red_, 0, 255); }
  constexpr std::int64_t green() const { return std::clamp<std::int64_t>(green_, 0, 255); }
  constexpr std::int64_t blue() const { return std::clamp<std::int64_t>(blue_, 0, 255); }
  constexpr std::int64_t alpha() const { return alpha_; }

  // Any colour text of the system: a table name, a hex colour, "rgb(r, g, b)" (also with
  // percentages) or "transparent". Never fails: what cannot be read gives 0.
  static RGB fromString(std::string_view text);

  // Six upper-case hex digits without "#", or "transparent".
  std::string toHex() const;
  bool isTransparent() const { return red() == 0 && green() == 0 && blue() == 0 && alpha_ == 0; }
  // The grey of the same luma; keeps this colour's alpha.
  RGB monochrome() const;
  RGB mostContrastingBlackOrWhite() const;

  // Negative, zero or positive; red, green, blue (as read), then alpha decide.
  int compareTo(const RGB& other) const;
  std::string toValues() const;
  std::string toString() const;

  bool operator==(const RGB& other) const = default;

 private:
  std::int64_t red_;
  std::int64_t green_;
  std::int64_t blue_;
  std::int64_t alpha_;
};

}  // namespace vx

template <>
struct std::hash<vx::RGB> {
  std::size_t operator()(const vx::RGB& c) const noexcept {
    return vx::hashChannels(c.red(), c.green(), c.blue(), c.alpha());
  }
};
