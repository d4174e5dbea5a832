#include "pkg_icons/vx_icon_glyph.hpp"

#include <glibmm/ustring.h>

namespace {

// Debian's community-icon font is of the first numbering, before the glyphs moved to the plane
// above: the same glyph sits at the code point less 0xF0000 plus 0xF000. Two glyphs of the
// later numbering have a like glyph there under another number.
char32_t packagedCommunityCodePoint(char32_t codePoint) {
  switch (codePoint) {
    case 0xF0E0C:
      return 0xF3D8;  // palette
    case 0xF06AA:
      return 0xF46D;  // ruler
    default:
      break;
  }
  if (codePoint >= 0xF0000 && codePoint <= 0xF0673) return codePoint - 0xF0000 + 0xF000;
  return codePoint;
}

}  // namespace

std::string VXIconGlyph::pangoFamily() const {
  // Debian packages the Material icons in their filled style only.
  if (fontFamily == "MaterialIcons") return "Material Icons";
  if (fontFamily == "MaterialCommunityIcons") return "Material Design Icons";
  return fontFamily;
}

std::string VXIconGlyph::text() const {
  if (isNamed()) return name;
  const char32_t cp =
      fontFamily == "MaterialCommunityIcons" ? packagedCommunityCodePoint(codePoint) : codePoint;
  return Glib::ustring(1, static_cast<gunichar>(cp)).raw();
}
