#pragma once

#include <cairomm/surface.h>
#include <gtkmm/drawingarea.h>

#include <memory>
#include <optional>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_mapped_ticker.hpp"

struct VXSpinnerOptions {
  VXIcons icon = VXIcons::gear;
  double turnMs = 3600;
  double size = 100;
  vx::UiColor color{1, 0, 0, 0};
};

// An icon turning clockwise at an even speed, one turn per `turnMs`, without pause, while it is
// on screen. The icon is drawn once when the spinner is made; a later colour shows only in a new
// spinner.
class VXSpinner : public Gtk::DrawingArea {
 public:
  VXSpinner(const VXContext& context, VXSpinnerOptions options);

  // The turn in radians `elapsedMs` after the start.
  static double angleAt(double elapsedMs, double turnMs);

  // Whether it asks the frame clock for frames now (only while mapped).
  bool ticking() const { return ticker_ && ticker_->ticking(); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  VXSpinnerOptions options_;
  Cairo::RefPtr<Cairo::ImageSurface> icon_;
  std::optional<gint64> start_;
  double angle_ = 0;
  std::unique_ptr<VXMappedTicker> ticker_;
};
