#pragma once

#include "pkg_core/async/future.hpp"
#include "pkg_dark_mode/theme_mode.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// Whether the application is light or dark, remembered under the preference "theme.mode".
class VXDarkModeModel : public VXChangeNotifier {
 public:
  static constexpr const char* kPreferenceKey = "theme.mode";

  explicit VXDarkModeModel(ThemeMode mode) : mode_(mode) {}

  ThemeMode mode() const { return mode_; }

  // Applies the stored mode: flips once when it differs from the current one. Fails (mode kept)
  // when the store cannot be read or holds an unknown name.
  vx::Future<void> load();
  // Dark after light, light after anything else; stores the new name without waiting for it. A
  // store that fails is reported as the user's file problem, not as a crash.
  void toggleMode();

 private:
  ThemeMode mode_;
};
