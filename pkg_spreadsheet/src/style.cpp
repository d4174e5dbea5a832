#include "pkg_spreadsheet/style.hpp"

#include <functional>

namespace vx {

const Style& Style::defaultStyle() {
  static const Style value;
  return value;
}

std::size_t Style::hashCode() const {
  std::size_t h = 17;
  auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(std::hash<std::string>{}(align));
  mix(std::hash<std::string>{}(fontColor));
  mix(std::hash<std::string>{}(backgroundColor));
  mix(bold ? 1 : 0);
  mix(italic ? 1 : 0);
  return h;
}

std::string Style::toString() const {
  return "Style(align=" + align + ", fontColor=" + fontColor + ", backgroundColor=" +
         backgroundColor + ", bold=" + (bold ? "true" : "false") +
         ", italic=" + (italic ? "true" : "false") + ")";
}

}  // namespace vx
