#include "pkg_widgets/blink_text.hpp"

#include <gdkmm/frameclock.h>

#include <cmath>

#include "pkg_widgets/vx_text.hpp"

BlinkText::BlinkText(const std::string& text, BlinkTextOptions options)
    : Gtk::Label(text), options_(std::move(options)) {
  vx::TextStyle style = options_.style;
  style.color = options_.beginColor;
  VXText::applyStyle(*this, style);
  add_tick_callback(sigc::mem_fun(*this, &BlinkText::onTick));
}

vx::UiColor BlinkText::colorAt(const vx::UiColor& begin, const vx::UiColor& end, double elapsedMs,
                               int countLimit) {
  if (countLimit > 0) {
    // The last forward pass completes, then the controller stops 500 ms later.
    const double stopAt = (2.0 * countLimit - 1) * kPeriodMs + 500;
    elapsedMs = std::min(elapsedMs, stopAt);
  }
  const double phase = std::fmod(std::max(elapsedMs, 0.0), 2 * kPeriodMs) / kPeriodMs;
  const double t = phase <= 1 ? phase : 2 - phase;
  auto l = [t](double a, double b) { return a + (b - a) * t; };
  return vx::UiColor{l(begin.alpha, end.alpha), l(begin.red, end.red), l(begin.green, end.green),
                     l(begin.blue, end.blue)};
}

bool BlinkText::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = clock->get_frame_time();
  if (!start_) start_ = now;
  vx::TextStyle style = options_.style;
  style.color = colorAt(options_.beginColor, options_.endColor, (now - *start_) / 1000.0,
                        options_.countLimit);
  VXText::applyStyle(*this, style);
  return true;
}
