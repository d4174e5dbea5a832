/*
 * Fades a label's text back and forth between two colours: a ticker hands frame times to onTick,
 * which turns the time since the first one into a colour and restyles the label.
 */
#include "pkg_widgets/blink_text.hpp"

#include <cmath>

#include "pkg_widgets/vx_text.hpp"

BlinkText::BlinkText(const std::string& text, BlinkTextOptions options)
    : Gtk::Label(text), options_(std::move(options)) {
  vx::TextStyle style = options_.style;
  style.color = options_.beginColor;
  VXText::applyStyle(*this, style);
  ticker_ = std::make_unique<VXMappedTicker>(*this, [this](gint64 now) { return onTick(now); });
}

vx::UiColor BlinkText::colorAt(const vx::UiColor& begin, const vx::UiColor& end, double elapsedMs,
                               int countLimit) {
  // A limit of 0 or less blinks without end; a limit of 2 holds the time at three periods plus 500
  // ms.
  if (countLimit > 0) {
    // The last forward pass completes, then the controller stops 500 ms later.
    const double stopAt = (2.0 * countLimit - 1) * kPeriodMs + 500;
    elapsedMs = std::min(elapsedMs, stopAt);
  }
  // Time folds into a triangle wave two periods long: phase 0 to 1 goes from begin to end and 1 to
  // 2 goes back, so phase 1.25 gives t = 0.75.
  const double phase = std::fmod(std::max(elapsedMs, 0.0), 2 * kPeriodMs) / kPeriodMs;
  const double t = phase <= 1 ? phase : 2 - phase;
  auto l = [t](double a, double b) { return a + (b - a) * t; };
  return vx::UiColor{l(begin.alpha, end.alpha), l(begin.red, end.red), l(begin.green, end.green),
                     l(begin.blue, end.blue)};
}

bool BlinkText::onTick(gint64 now) {
  // Counting from the first tick makes the fade start at beginColor however late that tick comes.
  if (!start_) start_ = now;
  vx::TextStyle style = options_.style;
  const double elapsedMs = (now - *start_) / 1000.0;
  style.color = colorAt(options_.beginColor, options_.endColor, elapsedMs, options_.countLimit);
  VXText::applyStyle(*this, style);
  // A limited blink rests once its colour has stopped changing.
  return options_.countLimit <= 0 || elapsedMs < (2.0 * options_.countLimit - 1) * kPeriodMs + 500;
}
