/*
 * Turns ThemeMode values into names and back; the reverse lookup compares against the forward
 * mapping, so the two cannot drift apart, and an unknown name throws vx::ArgumentError.
 */
#include "pkg_dark_mode/theme_mode.hpp"

#include "pkg_core/vx_exception.hpp"

std::string themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system:
      return "system";
    case ThemeMode::light:
      return "light";
    case ThemeMode::dark:
      return "dark";
  }
  return "system";
}

ThemeMode themeModeByName(const std::string& name) {
  for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
    if (themeModeName(mode) == name) return mode;
  }
  throw vx::ArgumentError("No ThemeMode named '" + name + "'");
}
