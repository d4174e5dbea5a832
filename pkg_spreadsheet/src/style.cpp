/*
 * Gives a cell style its shared default value, a hash and a readable text; the hash and the text
 * cover the same five fields.
 */
#include "pkg_spreadsheet/style.hpp"

#include <functional>

namespace vx {

// Built on the first call; later calls return a reference to the same object.
const Style& Style::defaultStyle() {
  // Built from its texts, not from the member defaults, which copy this value.
  static const Style value{.align = StyleText("left"),
                           .fontColor = StyleText("FF000000"),
                           .backgroundColor = StyleText("FFFFFFFF")};
  return value;
}

std::size_t Style::hashCode() const {
  std::size_t h = 17;
  // Multiplying by 31 before each addition makes the order of the fields count.
  auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(std::hash<std::string>{}(align.str()));
  mix(std::hash<std::string>{}(fontColor.str()));
  mix(std::hash<std::string>{}(backgroundColor.str()));
  mix(bold ? 1 : 0);
  mix(italic ? 1 : 0);
  return h;
}

std::string Style::toString() const {
  return "Style(align=" + align.str() + ", fontColor=" + fontColor.str() +
         ", backgroundColor=" + backgroundColor.str() + ", bold=" + (bold ? "true" : "false") +
         ", italic=" + (italic ? "true" : "false") + ")";
}

}  // namespace vx
