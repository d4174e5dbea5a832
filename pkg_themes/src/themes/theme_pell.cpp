/*
 * Defines a customer theme purely as data: four main colours, a white app bar with coloured
 * content, and extension values for both brightnesses. BaseTheme turns these into themes, and
 * callers reach them through one shared instance.
 */
#include "pkg_themes/themes/theme_pell.hpp"

#include "pkg_core_ui/color_extension.hpp"
#include "theme_extension_lists.hpp"

namespace vx {

using namespace theme_lists;
using ColorExtension::darken;

// The dark scaffold uses the light one's two colours, darkened by 200 and 100, so adjust both
// lists together. Of the drawer item's four colours only the first differs between light and dark.
// Campaign colours are positional, nine values for nine fields.
ThemePell::ThemePell()
    : BaseTheme(
          argb(0xFFED2E1C), argb(0xFFE4007A), argb(0xFFF7F7F7), argb(0xFFFADCEC),
          BaseThemeOptions{
              .appBar = argb(0xFFFFFFFF),
              .onAppBar = argb(0xFFE4007A),
              .extensions = {button(50, 37.5, 10, 5),
                             storage(argb(0xFFFADCEC), argb(0xFFE4007A), argb(0xFF000000)),
                             campaign({0xFFF7F7F7, 0xFFFFFFFF, 0xFFE4007A, 0xFFFFFFFF, 0xFF707070,
                                       0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFC0C0C0}),
                             desktop(50, argb(0xFFF7F7F7), kBlack87), formField(argb(0xFFF6F5F5))},
              .extensionsLight = {scaffold(argb(0xFFF7F7F7), argb(0xFFF0F0F0)),
                                  drawerMenu(argb(0xFFFFFFFF), argb(0xFFFFFFFF)),
                                  drawerItem(argb(0xFFFFFFFF), argb(0xFF000000), argb(0xFFFFFFFF),
                                             argb(0xFFE4007A))},
              .extensionsDark = {scaffold(darken(argb(0xFFF7F7F7), 200),
                                          darken(argb(0xFFF0F0F0), 100)),
                                 drawerMenu(darken(argb(0xFFFFFFFF), 200),
                                            darken(argb(0xFFFFFFFF), 100)),
                                 drawerItem(darken(argb(0xFFFFFFFF), 200), argb(0xFF000000),
                                            argb(0xFFFFFFFF), argb(0xFFE4007A))},
              .withDefaultButtonShapes = true}) {}

// A function-local static, so the theme is built when first asked for and not during program
// start-up.
const ThemePell& ThemePell::instance() {
  static const ThemePell instance_;
  return instance_;
}

}  // namespace vx
