#pragma once

#include <gtkmm/image.h>

#include <filesystem>
#include <string>

#include "country_picker/country.hpp"

namespace CountryPickerUtils {

// "assets/" + the code in lower case + ".png".
std::string getFlagImageAssetPath(const std::string& isoCode);
// The package's image assets: <bundle>/data/assets/packages/country_picker, the bundle being
// KV_BUNDLE_DIR when set, else the folder of the running program.
std::filesystem::path packageAssetsFolder();
// The country's flag, stretched to 30 x 20; a managed widget. An image that cannot be loaded
// shows the toolkit's missing-image picture.
Gtk::Image* getDefaultFlagImage(const Country& country);

}  // namespace CountryPickerUtils
