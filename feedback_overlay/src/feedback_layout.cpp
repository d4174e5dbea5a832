/*
 * Places the application, the controls and the sheet for one animation progress, from measured
 * sizes.
 */
#include "feedback_overlay/feedback_layout.hpp"

#include <algorithm>
#include <cmath>

#include "pkg_core/cubic_bezier.hpp"

FeedbackLayout FeedbackLayoutDelegate::performLayout(double width, double height,
                                                     double controlsWidth, double controlsHeight,
                                                     double sheetHeight) const {
  FeedbackLayout layout;
  if (!showsFeedback_) {
    layout.screenshot = {0, 0, width, height};
    return layout;
  }
  layout.showsFeedback = true;
  const double hs = screenshotHeight();
  const double cw = std::min(controlsWidth, width);
  const double ch = std::min(controlsHeight, hs);
  const double sw = screen_.width, sh = screen_.height;
  const double boxWidth = width - p_ * cw;
  const double boxHeight = height - (height - screenshotFraction() * sh) * p_;
  // The largest scale up to 1 at which the whole screen fits the box. A 400 x 800 screen in a 340
  // x 600 box gives min(1, 0.85, 0.75) = 0.75, thus 300 x 600.
  const double fit = std::min({1.0, boxWidth / sw, boxHeight / sh});
  const double aw = sw * fit;
  layout.screenshot = {p_ * (sw - aw - cw) / 2, p_ * screen_.topInset, aw, sh * fit};
  // At progress 0 the controls begin at the right edge, out of view. At 1, with width and screen
  // 400, aw 300 and cw 60, the margin is 20 and x is 320.
  layout.controls = {width - (cw + (sw - aw - cw) / 2) * p_, screen_.topInset + (hs - ch) / 2, cw,
                     ch};
  const double sheetH = std::min(sheetHeight, height - screen_.bottomInset);
  layout.sheet = {0, height - p_ * (sheetH + screen_.bottomInset), width, sheetH};
  return layout;
}

double easeInSine(double t) { return vx::cubicBezier(0.47, 0.0, 0.745, 0.715, t); }
