#include "pkg_dark_mode/vx_dark_mode_model.hpp"

#include <optional>
#include <string>

#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_core_ui/vx_user_file_problem.hpp"

vx::Future<void> VXDarkModeModel::load() {
  return VXPreferences::getString(kPreferenceKey)
      .then([this](const std::optional<std::string>& text) {
        if (!text) return;
        if (themeModeByName(*text) != mode_) toggleMode();
      });
}

void VXDarkModeModel::toggleMode() {
  mode_ = mode_ == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
  // The mode changes at once; a store that fails is the user's to see (the mode then holds
  // until the program closes). The last write wins.
  VXPreferences::set(kPreferenceKey, themeModeName(mode_)).catchError([](std::exception_ptr error) {
    reportPreferenceProblem(UserFileTask::storeTheme, error);
  });
  notifyListeners();
}
