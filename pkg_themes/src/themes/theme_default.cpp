#include "pkg_themes/themes/theme_default.hpp"

#include "pkg_themes/argb.hpp"

namespace vx {

namespace {
// The main value of the toolkit's blue swatch.
constexpr UiColor kSeed = argb(0xFF2196F3);
}  // namespace

// The dark scheme is generated for the dark brightness so its roles read on a dark ground.
ThemeDefault::ThemeDefault()
    : light_(ThemeData::withScheme(Brightness::light, ColorScheme::fromSeed(kSeed))),
      dark_(ThemeData::withScheme(Brightness::dark,
                                  ColorScheme::fromSeed(kSeed, Brightness::dark))) {}

const ThemeDefault& ThemeDefault::instance() {
  static const ThemeDefault instance_;
  return instance_;
}

}  // namespace vx
