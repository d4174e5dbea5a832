#pragma once

#include <string>

// Which of its themes the application shows.
enum class ThemeMode { system, light, dark };

// "system", "light" or "dark".
std::string themeModeName(ThemeMode mode);
// The mode of that name; vx::ArgumentError for any other text.
ThemeMode themeModeByName(const std::string& name);
