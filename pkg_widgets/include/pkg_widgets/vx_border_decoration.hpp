#pragma once

#include <cairomm/context.h>

#include "pkg_themes/theme_values.hpp"

// Box decorations with a border, rounded corners and an optional shadow, and their painting.
namespace VXBorderDecoration {

struct AllOptions {
  double borderWidth = 1;
  bool topLeft = false;
  bool topRight = false;
  bool bottomLeft = false;
  bool bottomRight = false;
  bool shadow = false;
};

struct AllRoundOptions {
  vx::UiColor backgroundColor{};
  double borderRadius = 10;
  double borderWidth = 1;
};

// Corners whose flag is set are arcs of `radius`; with radius 0 no corner radius is set at all.
// The shadow (grey 0xFF9E9E9E at 0.8, blur 13, spread 5) is offset 3 down only when all four
// corners are rounded.
vx::BoxDecoration all(const vx::UiColor& backgroundColor, const vx::UiColor& borderColor,
                      double radius, AllOptions options = {});
// All four corners rounded, no shadow.
vx::BoxDecoration allRound(const vx::UiColor& borderColor, AllRoundOptions options = {});

// Fills and strokes the decoration in the rectangle (the border drawn inside the edge; the
// shadow is not painted).
void paint(const Cairo::RefPtr<Cairo::Context>& cr, const vx::BoxDecoration& decoration, double x,
           double y, double width, double height);

}  // namespace VXBorderDecoration
