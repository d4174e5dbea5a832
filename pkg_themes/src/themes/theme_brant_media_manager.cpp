/*
 * Defines a customer theme as data only: four main colours plus options handed to BaseTheme, with
 * no override of how the theme is built here. The extension values come from the theme_lists
 * shorthands, and one shared instance serves all callers.
 */
#include "pkg_themes/themes/theme_brant_media_manager.hpp"

#include "pkg_core_ui/color_extension.hpp"
#include "theme_extension_lists.hpp"

namespace vx {

using namespace theme_lists;
using ColorExtension::darken;

// Extensions are split into a common list and one per brightness. Scaffold, drawer menu and drawer
// item stand in both brightness lists, so a change to one of them usually needs its counterpart
// changed too. The campaign colours are matched to fields by position, so inserting one shifts
// those after it.
ThemeBrantMediaManager::ThemeBrantMediaManager()
    : BaseTheme(
          argb(0xFFED2E1C), argb(0xFF005CB2), argb(0xFF00ADF0), argb(0xFFCCF1FF),
          BaseThemeOptions{
              .appBar = argb(0xFF005CB2),
              .onAppBar = argb(0xFFFFFFFF),
              .extensions = {button(50, 37.5, 10, 5),
                             storage(argb(0xFFBEDCF9), argb(0xFF005CB2), argb(0xFF005CB2)),
                             campaign({0xFFF0EFF0, 0xFFFFFFFF, 0xFF005CB2, 0xFFFFFFFF, 0xFF00ADF0,
                                       0xFFFFFFFF, 0xFF005CB2, 0xFFFFFFFF, 0xFFBEDCF9}),
                             desktop(50, argb(0xFFCCF1FF), kBlack87), formField(argb(0xFFCCF1FF))},
              .extensionsLight = {scaffold(argb(0xFFF0EFF0), darken(argb(0xFFBEDCF9), 80)),
                                  drawerMenu(argb(0xFFFFFFFF), argb(0xFFCCF1FF)),
                                  drawerItem(argb(0xFFFFFFFF), argb(0xFF005CB2), argb(0xFFFFFFFF),
                                             argb(0xFF00ADF0))},
              .extensionsDark = {scaffold(darken(argb(0xFFCCF1FF), 200),
                                          darken(argb(0xFFBEDCF9), 100)),
                                 drawerMenu(darken(argb(0xFFFFFFFF), 200),
                                            darken(argb(0xFFFFFFFF), 100)),
                                 drawerItem(darken(argb(0xFFFFFFFF), 200), argb(0xFFFFFFFF),
                                            argb(0xFFFFFFFF), argb(0xFF00ADF0))},
              .withDefaultButtonShapes = true}) {}

// Built on the first call, and only once even with concurrent callers; the reference stays valid
// until static objects are destroyed at exit.
const ThemeBrantMediaManager& ThemeBrantMediaManager::instance() {
  static const ThemeBrantMediaManager instance_;
  return instance_;
}

}  // namespace vx
