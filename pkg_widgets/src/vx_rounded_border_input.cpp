/*
 * Builds a one-pixel outline with rounded corners in the given colour.
 */
#include "pkg_widgets/vx_rounded_border_input.hpp"

VXOutlineBorder VXRoundedBorderInput(const vx::UiColor& color) {
  return VXOutlineBorder{.color = color, .width = 1, .radius = 5, .gapPadding = 4};
}
