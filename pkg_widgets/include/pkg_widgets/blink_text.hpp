#pragma once

#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_themes/theme_values.hpp"
#include "pkg_widgets/vx_mapped_ticker.hpp"

struct BlinkTextOptions {
  vx::TextStyle style{};
  vx::UiColor beginColor{1, 0, 0, 0};
  vx::UiColor endColor{1, 0, 0, 0};
  // Forward passes after which the blinking stops (500 ms after the last one); 0 never stops.
  int countLimit = 0;
};

// A text whose colour swings linearly from the begin to the end colour in 500 ms and back, on
// and on while shown.
class BlinkText : public Gtk::Label {
 public:
  BlinkText(const std::string& text, BlinkTextOptions options);

  static constexpr double kPeriodMs = 500;

  // The colour `elapsedMs` after the start.
  static vx::UiColor colorAt(const vx::UiColor& begin, const vx::UiColor& end, double elapsedMs,
                             int countLimit = 0);

 private:
  bool onTick(gint64 now);

  BlinkTextOptions options_;
  std::optional<gint64> start_;
  std::unique_ptr<VXMappedTicker> ticker_;
};
