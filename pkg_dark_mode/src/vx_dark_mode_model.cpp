#include "pkg_dark_mode/vx_dark_mode_model.hpp"

#include <optional>
#include <string>

#include "pkg_core_ui/vx_preferences.hpp"

vx::Future<void> VXDarkModeModel::load() {
  return VXPreferences::getString(kPreferenceKey).then([this](const std::optional<std::string>& text) {
    if (!text) return;
    if (themeModeByName(*text) != mode_) toggleMode();
  });
}

void VXDarkModeModel::toggleMode() {
  mode_ = mode_ == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
  // Not awaited: a failing write is not the model's concern, and the last write wins.
  VXPreferences::set(kPreferenceKey, themeModeName(mode_));
  notifyListeners();
}
