/*
 * Turns a country's code into a flag widget. The code gives a lower-case path below the package's
 * asset folder, and the image found there is loaded at a fixed size. When loading fails, a warning
 * is logged and an icon takes the flag's place.
 */
#include "country_picker/country_picker_utils.hpp"

#include <gdkmm/pixbuf.h>
#include <glibmm/error.h>

#include <algorithm>
#include <cctype>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_assets.hpp"

namespace CountryPickerUtils {

std::string getFlagImageAssetPath(const std::string& isoCode) {
  std::string lower = isoCode;
  // Taking each character as unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "assets/" + lower + ".png";
}

std::filesystem::path packageAssetsFolder() { return VXAssets::packageFolder("country_picker"); }

Gtk::Image* getDefaultFlagImage(const Country& country) {
  const auto file = packageAssetsFolder() / getFlagImageAssetPath(country.isoCode);
  try {
    // Passing false drops the aspect ratio, so every flag comes out exactly 30 by 20.
    auto pixbuf = Gdk::Pixbuf::create_from_file(file.string(), 30, 20, false);
    return Gtk::manage(new Gtk::Image(pixbuf));
  } catch (const Glib::Error& e) {
    vx::Logger::get("CountryPickerUtils").warning("Flag " + file.string() + ": " + e.what());
    auto* missing = Gtk::manage(new Gtk::Image());
    missing->set_from_icon_name("image-missing", Gtk::ICON_SIZE_BUTTON);
    return missing;
  }
}

}  // namespace CountryPickerUtils
