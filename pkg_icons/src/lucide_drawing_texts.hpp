#pragma once

#include <string_view>
#include <utility>
#include <vector>

// Every line drawing of the icon set by its name, as compiled from the package's SVG files.
const std::vector<std::pair<std::string_view, std::string_view>>& lucideDrawingTexts();
