#pragma once

#include <cstddef>

#include "pkg_icons/vx_icon_glyph.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_icons/vx_lucide_icons_svg.hpp"

// The two constant tables every member resolves through: the line drawings (205 members) and the
// font glyphs (every member). Built once for the program.
namespace VXIconTables {

// The member's drawing (a line drawing of the set, else one of our own drawings of a glyph whose
// font is not packaged), or nullptr when it is drawn from a font.
const VXLucideIconsSvg* drawing(VXIcons icon);
// The member's glyph. Throws std::logic_error for a member without one, which would be a fault
// of the table.
const VXIconGlyph& glyph(VXIcons icon);

std::size_t drawingRowCount();
std::size_t distinctDrawingCount();
std::size_t glyphRowCount();

}  // namespace VXIconTables
