#pragma once

#include <gtkmm/drawingarea.h>

#include <memory>
#include <optional>

#include "pkg_widgets/vx_mapped_ticker.hpp"

// Falling blocks, drawn in black at 12 % opacity whatever the theme: the body of the splash page.
class VXTetrisAnimation : public Gtk::DrawingArea {
 public:
  VXTetrisAnimation();

  // The opacity of every drawn block (black with alpha 0x1F).
  static constexpr double kOpacity = 0x1F / 255.0;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<gint64> start_;
  double elapsedMs_ = 0;
  std::unique_ptr<VXMappedTicker> ticker_;
};
