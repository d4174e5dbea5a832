#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// How the dropdown's menu is sized and placed, apart from any display.
namespace DropdownSelectionLayout {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};
struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The list part's height: `defaultHeight` when given, else the measured height (0 while none),
// then at most 0.8 of the window's height in a landscape window (wider than high), else 0.7.
inline double listHeight(double windowWidth, double windowHeight,
                         std::optional<double> defaultHeight, std::optional<double> measured) {
  const double wanted = defaultHeight ? *defaultHeight : measured.value_or(0);
  const double cap = windowWidth > windowHeight ? 0.8 * windowHeight : 0.7 * windowHeight;
  return std::min(wanted, cap);
}

// The menu's top-left corner for a field (in overlay coordinates): its top at the field's bottom
// edge; aligned to the field's nearer side (the reading direction on a tie); then moved left or
// up to end inside the overlay, never starting left of or above it.
inline Point menuPosition(const Rect& field, double overlayWidth, double overlayHeight,
                          double menuWidth, double menuHeight, bool rightToLeft = false) {
  const double leftGap = field.x;
  const double rightGap = overlayWidth - (field.x + field.width);
  bool alignRight = rightToLeft;
  if (rightGap < leftGap) alignRight = true;
  if (leftGap < rightGap) alignRight = false;
  double x = alignRight ? field.x + field.width - menuWidth : field.x;
  double y = field.y + field.height;
  x = std::max(0.0, std::min(x, overlayWidth - menuWidth));
  y = std::max(0.0, std::min(y, overlayHeight - menuHeight));
  return {x, y};
}

// The items whose text, in lower case, contains the filter in lower case; order kept.
template <class T, class TextOf>
std::vector<T> filterItems(const std::vector<T>& items, const std::string& filter, TextOf textOf) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  const std::string needle = lower(filter);
  std::vector<T> kept;
  for (const T& item : items) {
    if (lower(textOf(item)).find(needle) != std::string::npos) kept.push_back(item);
  }
  return kept;
}

}  // namespace DropdownSelectionLayout
