#pragma once

#include <string>

// One line drawing of the icon set: its name in the set ("square-plus") and its SVG text. One
// value serves every member that maps to the drawing.
struct VXLucideIconsSvg {
  std::string name;
  std::string svg;
};
