/*
 * Collects the dark and light data of every listed theme when the model is built, then answers
 * dark() and light() by looking up the current theme in that list. Both fall back to the default
 * theme.
 */
#include "pkg_themes/vx_theme_model.hpp"

#include "pkg_themes/themes/theme_brant_media_manager.hpp"
#include "pkg_themes/themes/theme_brant_moorvat.hpp"
#include "pkg_themes/themes/theme_default.hpp"
#include "pkg_themes/themes/theme_kova.hpp"
#include "pkg_themes/themes/theme_orrin.hpp"
#include "pkg_themes/themes/theme_pell.hpp"
#include "pkg_themes/themes/theme_smidsvelt.hpp"
#include "pkg_themes/themes/theme_tarn.hpp"

namespace vx {

namespace {

const ITheme& themeOf(VXTheme theme) {
  switch (theme) {
    case VXTheme::Default:
      return ThemeDefault::instance();
    case VXTheme::Orrin:
      return ThemeOrrin::instance();
    case VXTheme::Pell:
      return ThemePell::instance();
    case VXTheme::Kova:
      return ThemeKova::instance();
    case VXTheme::BrantMoorvat:
      return ThemeBrantMoorvat::instance();
    case VXTheme::BrantMediaManager:
      return ThemeBrantMediaManager::instance();
    case VXTheme::Smidsvelt:
      return ThemeSmidsvelt::instance();
    case VXTheme::Tarn:
      return ThemeTarn::instance();
  }
  // Covers a value outside the cases, so that a reference can still be returned.
  return ThemeDefault::instance();
}

}  // namespace

VXThemeModel::VXThemeModel() {
  for (VXTheme theme : kVXThemes) {
    const ITheme& t = themeOf(theme);
    // Only addresses are stored; the data stays owned by the theme instances, which must outlive
    // this model.
    themes_.emplace_back(theme, Pair{&t.dark(), &t.light()});
  }
}

const ThemeData& VXThemeModel::dark() const {
  for (const auto& [theme, pair] : themes_) {
    if (theme == current_) return *pair.dark;
  }
  // Reached when the current theme has no entry, for instance after it was left out of kVXThemes.
  return ThemeDefault::instance().dark();
}

const ThemeData& VXThemeModel::light() const {
  for (const auto& [theme, pair] : themes_) {
    if (theme == current_) return *pair.light;
  }
  return ThemeDefault::instance().light();
}

}  // namespace vx
