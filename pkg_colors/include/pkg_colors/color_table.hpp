#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pkg_colors/color_entry.hpp"

namespace vx {

// One named colour table over a list it does not copy: the list must outlive the table.
class ColorTable {
 public:
  explicit ColorTable(std::vector<ColorEntry>& colors);

  std::vector<ColorEntry>& colors;
  // Name to hex as the entries were when the table was made; names compare exactly.
  std::unordered_map<std::string, std::string> name2hex;
};

// The six tables, each made on first use and kept, one set per thread.
ColorTable& p_named();
ColorTable& p_guide_coated();
ColorTable& p_guide_uncoated();
ColorTable& p_cmyk_coated();
ColorTable& p_cmyk_uncoated();
ColorTable& p_ral();

// The six tables in lookup order: named, coated guide, uncoated guide, coated process,
// uncoated process, RAL.
const std::vector<ColorTable*>& aCOLORS();

// The first table of aCOLORS that holds the exact name, or nullptr.
const ColorTable* name2table(std::string_view name);
// The hex of the exact name, or "" when no table holds it.
std::string name2hex(std::string_view name);
// Makes all six tables and upper-cases every entry's hex; called once at start.
void colorsInit();

}  // namespace vx
