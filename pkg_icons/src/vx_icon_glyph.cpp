#include "pkg_icons/vx_icon_glyph.hpp"

#include <glibmm/ustring.h>

std::string VXIconGlyph::pangoFamily() const {
  if (fontFamily == "MaterialIcons") {
    if (isNamed() && style == Style::outlined) return "Material Icons Outlined";
    return "Material Icons";
  }
  return fontFamily;
}

std::string VXIconGlyph::text() const {
  if (isNamed()) return name;
  return Glib::ustring(1, static_cast<gunichar>(codePoint)).raw();
}
