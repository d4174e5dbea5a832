#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "feedback_overlay/painter_controller.hpp"

// The drawing surface of one painter controller: fills its space, draws the strokes and turns
// pointer drags (in its own, the application's unscaled, coordinates) into strokes.
class Painter : public Gtk::DrawingArea {
 public:
  explicit Painter(PainterController& controller);

  PainterController& controller() { return controller_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  PainterController& controller_;
  bool dragging_ = false;
};

// The application with the drawing surface over it while painting is active; without it the
// strokes are neither shown nor lost and the application takes the pointer as usual.
class PaintOnChild : public Gtk::Overlay {
 public:
  PaintOnChild(Gtk::Widget& wrappedApp, PainterController& controller);

  void setPaintingActive(bool active);
  bool paintingActive() const { return painter_->get_visible(); }
  Painter& painter() { return *painter_; }

 private:
  Painter* painter_;
};
