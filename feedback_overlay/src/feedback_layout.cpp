#include "feedback_overlay/feedback_layout.hpp"

#include <algorithm>
#include <cmath>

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
  const double fit = std::min({1.0, boxWidth / sw, boxHeight / sh});
  const double aw = sw * fit;
  layout.screenshot = {p_ * (sw - aw - cw) / 2, p_ * screen_.topInset, aw, sh * fit};
  layout.controls = {width - (cw + (sw - aw - cw) / 2) * p_, screen_.topInset + (hs - ch) / 2, cw, ch};
  const double sheetH = std::min(sheetHeight, height - screen_.bottomInset);
  layout.sheet = {0, height - p_ * (sheetH + screen_.bottomInset), width, sheetH};
  return layout;
}

double easeInSine(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const double x1 = 0.47, y1 = 0.0, x2 = 0.745, y2 = 0.715;
  const auto bezier = [](double a, double b, double s) {
    return 3 * a * (1 - s) * (1 - s) * s + 3 * b * (1 - s) * s * s + s * s * s;
  };
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 60; ++i) {
    s = (lo + hi) / 2;
    if (bezier(x1, x2, s) < t) lo = s; else hi = s;
  }
  return bezier(y1, y2, s);
}
