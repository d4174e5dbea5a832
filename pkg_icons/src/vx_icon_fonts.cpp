/*
 * Registers the bundle's font folder with Fontconfig for this process and then has Pango refresh
 * its view, so that glyph widgets can find the families by name.
 */
#include "pkg_icons/vx_icon_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_assets.hpp"

namespace VXIconFonts {

std::filesystem::path folder() { return VXAssets::folder() / "fonts"; }

bool ensureLoaded() {
  // The static runs this once and keeps the result, so a failure is not retried either.
  static const bool loaded = [] {
    const std::filesystem::path fonts = folder();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable folder as false instead of throwing.
    if (!std::filesystem::is_directory(fonts, ec)) {
      vx::Logger::get("VXIconFonts").warning("No icon fonts in " + fonts.string());
      return false;
    }
    FcConfig* config = FcConfigGetCurrent();
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(fonts.c_str()))) {
      return false;
    }
    // Pango keeps its own view of the font configuration: tell it that it changed.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    return true;
  }();
  return loaded;
}

}  // namespace VXIconFonts
