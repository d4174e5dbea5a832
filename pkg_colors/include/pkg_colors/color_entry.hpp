#pragma once

#include <string>

namespace vx {

// One named colour of a colour table. Only `hex` changes after construction (colorsInit).
struct ColorEntry {
  ColorEntry(std::string hex, std::string sortKey, std::string name)
      : hex(std::move(hex)), name(std::move(name)), sortKey(std::move(sortKey)) {}

  std::string hex;
  std::string name;
  std::string sortKey;
};

// Table order: sort keys compared in lower case, code unit by code unit.
int compareBySortKey(const ColorEntry& a, const ColorEntry& b);

}  // namespace vx
