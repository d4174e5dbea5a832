/*
 * Defines a customer theme from four main colours and then replaces the app bar that BaseTheme
 * builds.
 */
#include "pkg_themes/themes/theme_orrin.hpp"

#include "pkg_core_ui/color_extension.hpp"
#include "pkg_themes/argb.hpp"

namespace vx {

ThemeOrrin::ThemeOrrin()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF1E358C), argb(0xFF001489), argb(0xFFBEDCF9)) {}

const ThemeOrrin& ThemeOrrin::instance() {
  static const ThemeOrrin instance_;
  return instance_;
}

// Runs BaseTheme first, then assigns a whole new AppBarTheme, so nothing set earlier on the bar
// survives. That includes toolbarHeight: it ends up unset, and the generated CSS gives the bar no
// minimum height.
ThemeData ThemeOrrin::from(const ThemeData& base) const {
  ThemeData t = BaseTheme::from(base);
  const bool light = VXThemeDataExtension::isLight(t);
  const UiColor white = argb(0xFFFFFFFF);
  // In dark themes the contrast is taken against plain white, not the darkened background, which
  // gives black.
  const UiColor fg =
      light ? t.colorScheme.primary : ColorExtension::mostContrastingBlackOrWhite(white);
  // Only these values are set; the rest falls back to the toolkit's app-bar defaults.
  t.appBarTheme = AppBarTheme{.backgroundColor = light ? white : ColorExtension::darken(white, 100),
                              .foregroundColor = fg,
                              .iconTheme = IconThemeData{.color = fg, .size = std::nullopt},
                              .actionsIconTheme = std::nullopt,
                              .centerTitle = false,
                              .toolbarHeight = std::nullopt};
  return t;
}

}  // namespace vx
