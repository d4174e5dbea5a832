#pragma once

#include "pkg_icons/vx_icons.hpp"
#include "pkg_icons/vx_lucide_icons_svg.hpp"

// Our own line drawings of the glyphs whose fonts are not packaged: the imposition set, the
// gear, the enter key, the PDF save sign and the community glyphs newer than Debian's font.
// nullptr for a member drawn otherwise.
const VXLucideIconsSvg* ownDrawing(VXIcons icon);
