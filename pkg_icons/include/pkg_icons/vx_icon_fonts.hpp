#pragma once

#include <filesystem>

// The icon fonts the kit draws glyphs from, copied from Debian's font packages into the bundle's
// assets/fonts: the Material icon font, the Material community icons and FontAwesome 4.
namespace VXIconFonts {

std::filesystem::path folder();
// Makes the bundle's fonts known to the text renderer, once per process; true when the folder
// was found. Called before the first glyph is measured.
bool ensureLoaded();

}  // namespace VXIconFonts
