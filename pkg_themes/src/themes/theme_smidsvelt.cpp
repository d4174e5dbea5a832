/*
 * Defines a customer theme from four main colours and options, then adjusts the icon and app-bar
 * colours that BaseTheme produces. The adjustments depend on the brightness of the finished base
 * theme, so they run after it.
 */
#include "pkg_themes/themes/theme_smidsvelt.hpp"

#include "pkg_core_ui/color_extension.hpp"
#include "theme_extension_lists.hpp"

namespace vx {

using namespace theme_lists;
using ColorExtension::darken;

// The drawer menu and drawer item are in the common list, so both brightnesses use the same drawer
// colours; only the scaffold differs. The menu's second colour is left unset, while the zero
// campaign values are set and transparent.
ThemeSmidsvelt::ThemeSmidsvelt()
    : BaseTheme(
          argb(0xFFD82331), argb(0xFF1A255E), argb(0xFFE9E9ED), argb(0xFF7171B4),
          BaseThemeOptions{
              .appBar = argb(0xFFFFFFFF),
              .onAppBar = argb(0xFF1A255E),
              .extensions = {button(50, 37.5, 10, 5),
                             storage(argb(0xFFCCC9FF), argb(0xFF7171B4), argb(0xFF1A255E)),
                             campaign({0x00000000, 0x00000000, 0xFF1A255E, 0xFFCCC9FF, 0xFF7171B4,
                                       0xFFCCC9FF, 0xFF1A255E, 0xFFCCC9FF, 0xFF9E9CE3}),
                             drawerMenu(argb(0xFF1A255E), std::nullopt),
                             drawerItem(argb(0xFF1A255E), argb(0xFFE9EAEE), argb(0xFF9E9CE3),
                                        argb(0xFFFFFFFF)),
                             desktop(50, argb(0x00000000), kBlack87)},
              .extensionsLight = {scaffold(argb(0xFFF7F7F7), argb(0xFFF0F0F0))},
              .extensionsDark = {scaffold(darken(argb(0xFFF7F7F7), 200),
                                          darken(argb(0xFFF0F0F0), 100))},
              .withDefaultButtonShapes = true}) {}

const ThemeSmidsvelt& ThemeSmidsvelt::instance() {
  static const ThemeSmidsvelt instance_;
  return instance_;
}

ThemeData ThemeSmidsvelt::from(const ThemeData& base) const {
  ThemeData t = BaseTheme::from(base);
  const bool light = VXThemeDataExtension::isLight(t);
  // Changes the colour only, so the icon size from the base theme stays.
  t.iconTheme.color = light ? argb(0xFF000000) : argb(0xFFC0C0C0);
  if (light) {
    // Light themes change just the background; the bar's foreground and icons stay as BaseTheme
    // set them.
    t.appBarTheme.backgroundColor = argb(0xFFF7F7F7);
  } else {
    const UiColor black = argb(0xFF000000);
    t.appBarTheme.backgroundColor = darken(argb(0xFFFFFFFF), 100);
    t.appBarTheme.foregroundColor = black;
    // value_or returns a copy, so the icon theme has to be assigned back below. Starting from the
    // existing one keeps its size.
    IconThemeData icons = t.appBarTheme.iconTheme.value_or(IconThemeData{});
    icons.color = black;
    t.appBarTheme.iconTheme = icons;
  }
  return t;
}

}  // namespace vx
