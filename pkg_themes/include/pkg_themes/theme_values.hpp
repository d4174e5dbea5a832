#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_core_ui/ui_color.hpp"

namespace vx {

// Small values the themes and the kit's frames are made of. Absent fields leave the ambient
// value in place.

struct TextStyle {
  std::optional<UiColor> color;
  std::optional<double> fontSize;
  std::optional<int> fontWeight;
  std::optional<std::string> fontFamily;

  // This style with every field that `other` sets replaced by other's.
  TextStyle merge(const TextStyle& other) const;
  bool operator==(const TextStyle&) const = default;
};

struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static EdgeInsets all(double v) { return {v, v, v, v}; }
  static EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  bool operator==(const EdgeInsets&) const = default;
};

struct BorderSide {
  UiColor color;
  double width = 1;
  bool operator==(const BorderSide&) const = default;
};

// Radii of the four corners; 0 is a square corner.
struct BorderRadius {
  double topLeft = 0;
  double topRight = 0;
  double bottomLeft = 0;
  double bottomRight = 0;

  static BorderRadius circular(double r) { return {r, r, r, r}; }
  bool operator==(const BorderRadius&) const = default;
};

struct BoxShadow {
  UiColor color;
  double blurRadius = 0;
  double spreadRadius = 0;
  double offsetX = 0;
  double offsetY = 0;
  bool operator==(const BoxShadow&) const = default;
};

struct BoxDecoration {
  std::optional<UiColor> color;
  // The same side on all four edges.
  std::optional<BorderSide> border;
  std::optional<BorderRadius> borderRadius;
  std::vector<BoxShadow> boxShadow;
  bool operator==(const BoxDecoration&) const = default;
};

enum class MouseCursor { basic, click, help };

std::optional<TextStyle> lerpTextStyle(const std::optional<TextStyle>& a,
                                       const std::optional<TextStyle>& b, double t);
std::optional<EdgeInsets> lerpEdgeInsets(const std::optional<EdgeInsets>& a,
                                         const std::optional<EdgeInsets>& b, double t);
std::optional<BoxDecoration> lerpDecoration(const std::optional<BoxDecoration>& a,
                                            const std::optional<BoxDecoration>& b, double t);

}  // namespace vx
