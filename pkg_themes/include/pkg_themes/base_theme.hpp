#pragma once

#include <optional>

#include "pkg_themes/i_theme.hpp"
#include "pkg_themes/vx_theme_extensions.hpp"

namespace vx {

struct BaseThemeOptions {
  // App-bar background of both themes (never made grey); absent: the primary.
  std::optional<UiColor> appBar;
  // App-bar foreground; absent: the contrast colour of the primary.
  std::optional<UiColor> onAppBar;
  VXThemeExtensions extensions;
  VXThemeExtensions extensionsLight;
  VXThemeExtensions extensionsDark;
  // True leaves the shapes of the filled, elevated and outlined buttons to the toolkit.
  bool withDefaultButtonShapes = false;
};

// Four brand colours made into one light and one dark theme. In the dark theme the brand colours
// are shown as their greys. Both themes are built once, light first, through the overridable
// `from`; since a C++ constructor cannot reach an override, they are built on the first read.
class BaseTheme : public ITheme {
 public:
  BaseTheme(UiColor accent, UiColor primary, UiColor secondary, UiColor tertiary,
            BaseThemeOptions options = {});

  const ThemeData& light() const override;
  const ThemeData& dark() const override;

  // The restyling of one of the toolkit's standard themes.
  virtual ThemeData from(const ThemeData& base) const;

  const std::optional<UiColor>& appBar() const { return options_.appBar; }
  const std::optional<UiColor>& onAppBar() const { return options_.onAppBar; }
  const UiColor& accent() const { return accent_; }
  const UiColor& primary() const { return primary_; }
  const UiColor& secondary() const { return secondary_; }
  const UiColor& tertiary() const { return tertiary_; }
  const UiColor& neutral() const { return neutral_; }
  const VXThemeExtensions& extensions() const { return options_.extensions; }
  const VXThemeExtensions& extensionsLight() const { return options_.extensionsLight; }
  const VXThemeExtensions& extensionsDark() const { return options_.extensionsDark; }
  bool withDefaultButtonShapes() const { return options_.withDefaultButtonShapes; }

 private:
  void build() const;

  UiColor accent_, primary_, secondary_, tertiary_;
  UiColor neutral_;
  BaseThemeOptions options_;
  mutable std::optional<ThemeData> light_;
  mutable std::optional<ThemeData> dark_;
};

}  // namespace vx
