#pragma once

#include <string_view>
#include <vector>

namespace pdf_engine {

// One step of a path: move, line, cubic curve or close, with up to three points.
struct PathStep {
  char op = 'm';  // 'm', 'l', 'c', 'h'
  double v[6] = {0, 0, 0, 0, 0, 0};
};

// Reads SVG path data ("M0 0 L10 10 Z", relative forms, curves and arcs) into steps of straight
// lines and cubic curves; the coordinates are taken as they stand. Throws EngineError.
std::vector<PathStep> parseSvgPath(std::string_view data);

}  // namespace pdf_engine
