#pragma once

#include "pkg_core_ui/ui_color.hpp"

// The outline of the kit's bordered input look.
struct VXOutlineBorder {
  vx::UiColor color{};
  double width = 1;
  double radius = 5;
  // Room left in the line on each side of a floating caption.
  double gapPadding = 4;

  bool operator==(const VXOutlineBorder&) const = default;
};

// An outline of the colour, the toolkit's default width (1), corners of radius 5 and a gap of 4
// around a floating caption.
VXOutlineBorder VXRoundedBorderInput(const vx::UiColor& color);
