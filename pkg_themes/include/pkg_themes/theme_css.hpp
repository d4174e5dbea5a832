#pragma once

#include <string>

#include "pkg_themes/theme_data.hpp"

namespace vx {

// The one GTK style sheet of a theme. Controls carry the kit's style classes (vx-filled-button,
// vx-icon, vx-app-bar, ...); switching between light and dark loads the other sheet, so nothing
// has to be rebuilt.
namespace ThemeCss {

std::string generate(const ThemeData& theme);

// "#RRGGBB" for an opaque colour, else "rgba(r,g,b,a)".
std::string color(const UiColor& c);

}  // namespace ThemeCss

}  // namespace vx
