#pragma once

#include <span>
#include <vector>

#include "pkg_colors/color_entry.hpp"

namespace vx {

// One entry as compiled-in data, in constructor order (hex, sortKey, name).
struct RawColorEntry {
  const char* hex;
  const char* sortKey;
  const char* name;
};

// The entries as a new list in table order.
std::vector<ColorEntry> sortedColorList(std::span<const RawColorEntry> raw);

// The entry lists behind the six tables (one generated source each), made on first use and
// kept, one per thread.
std::vector<ColorEntry>& _aNAMED();
std::vector<ColorEntry>& _aGUIDE_COATED();
std::vector<ColorEntry>& _aGUIDE_UNCOATED();
std::vector<ColorEntry>& _aCMYK_COATED();
std::vector<ColorEntry>& _aCMYK_UNCOATED();
std::vector<ColorEntry>& _aRAL();

}  // namespace vx
