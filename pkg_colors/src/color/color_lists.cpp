/*
 * Turns compiled-in colour entries into an owned list, sorted by sort key without regard to case.
 */
#include "color/color_lists.hpp"

#include <algorithm>

#include "pkg_core/string_extension.hpp"

namespace vx {

int compareBySortKey(const ColorEntry& a, const ColorEntry& b) {
  return StringExtension::compareToIgnoreCase(a.sortKey, b.sortKey);
}

std::vector<ColorEntry> sortedColorList(std::span<const RawColorEntry> raw) {
  std::vector<ColorEntry> list;
  list.reserve(raw.size());
  for (const RawColorEntry& e : raw) list.emplace_back(e.hex, e.sortKey, e.name);
  // std::sort is not stable, so entries whose keys differ only in case may end up in either order.
  std::sort(list.begin(), list.end(),
            [](const ColorEntry& a, const ColorEntry& b) { return compareBySortKey(a, b) < 0; });
  return list;
}

}  // namespace vx
