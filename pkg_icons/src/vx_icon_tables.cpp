/*
 * Resolves icons to drawings and glyphs through tables built on first use. The drawing texts are
 * indexed by name first, then the included rows link icons to those entries, and the glyph rows
 * fill a separate map. A lookup without a drawing row falls back to ownDrawing().
 */
#include "pkg_icons/vx_icon_tables.hpp"

#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "lucide_drawing_texts.hpp"
#include "vx_own_drawings.hpp"

namespace VXIconTables {

namespace {

struct Tables {
  // The keys are views into the texts of lucideDrawingTexts(), which must therefore outlive this
  // map.
  std::unordered_map<std::string_view, VXLucideIconsSvg> drawingsByName;
  std::unordered_map<VXIcons, const VXLucideIconsSvg*> drawings;
  std::unordered_map<VXIcons, VXIconGlyph> glyphs;
};

// The glyph rows of members with a drawing are never shown; they all name one Material glyph.
const VXIconGlyph kNeverShown{"MaterialIcons", 0, "broken_image", VXIconGlyph::Style::filled};

const Tables& tables() {
  static const Tables t = [] {
    Tables r;
    for (const auto& [name, svg] : lucideDrawingTexts()) {
      r.drawingsByName.emplace(name, VXLucideIconsSvg{std::string(name), std::string(svg)});
    }
    const std::pair<VXIcons, std::string_view> drawingRows[] = {
#include "vx_icon_drawing_names.inc"
    };
    for (const auto& [icon, name] : drawingRows) {
      auto it = r.drawingsByName.find(name);
      // Throwing here leaves the static uninitialised, so the next lookup builds the tables again
      // and meets the same error.
      if (it == r.drawingsByName.end()) {
        throw std::logic_error("icon drawing missing from the package: " + std::string(name));
      }
      // Pointing into the other map is sound because unordered_map keeps its elements in place
      // when it rehashes or is moved.
      r.drawings.emplace(icon, &it->second);
    }
    const std::pair<VXIcons, VXIconGlyph> glyphRows[] = {
#include "vx_icon_glyphs.inc"
    };
    // emplace keeps the first row when an icon is listed twice.
    for (const auto& [icon, glyph] : glyphRows) r.glyphs.emplace(icon, glyph);
    return r;
  }();
  return t;
}

}  // namespace

const VXLucideIconsSvg* drawing(VXIcons icon) {
  const auto& d = tables().drawings;
  auto it = d.find(icon);
  return it == d.end() ? ownDrawing(icon) : it->second;
}

const VXIconGlyph& glyph(VXIcons icon) {
  const auto& g = tables().glyphs;
  auto it = g.find(icon);
  if (it == g.end()) {
    throw std::logic_error("no glyph for " + VXIconsExtension::toString(icon));
  }
  return it->second;
}

std::size_t drawingRowCount() { return tables().drawings.size(); }

std::size_t distinctDrawingCount() {
  // Counts by address, so icons that share a drawing count once: rows naming a, a and b give 2.
  std::unordered_map<const VXLucideIconsSvg*, int> seen;
  for (const auto& [icon, d] : tables().drawings) seen[d]++;
  return seen.size();
}

std::size_t glyphRowCount() { return tables().glyphs.size(); }

}  // namespace VXIconTables
