/*
 * Lays a transparent drawing surface over the application and turns drags of the first mouse
 * button into strokes. Painter feeds the PainterController and redraws on its notifications;
 * PaintOnChild shows the surface while painting is active, and with it hidden the application gets
 * the pointer events.
 */
#include "feedback_overlay/paint_on_child.hpp"

Painter::Painter(PainterController& controller) : controller_(controller) {
  set_hexpand(true);
  set_vexpand(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  controller_.addListener([this] { queue_draw(); });
}

bool Painter::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  controller_.history().draw(cr->cobj());
  return true;
}

bool Painter::on_button_press_event(GdkEventButton* event) {
  // A double click also sends GDK_2BUTTON_PRESS after the normal presses; it must not start a
  // stroke of its own.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return true;
  dragging_ = true;
  controller_.dragStart({event->x, event->y});
  return true;
}

bool Painter::on_motion_notify_event(GdkEventMotion* event) {
  if (dragging_) controller_.dragUpdate({event->x, event->y});
  return true;
}

bool Painter::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !dragging_) return true;
  dragging_ = false;
  controller_.dragEnd();
  return true;
}

PaintOnChild::PaintOnChild(Gtk::Widget& wrappedApp, PainterController& controller) {
  add(wrappedApp);
  painter_ = Gtk::manage(new Painter(controller));
  add_overlay(*painter_);
  // Keeps show_all on a parent from revealing the surface; setPaintingActive alone shows it.
  painter_->set_no_show_all(true);
}

void PaintOnChild::setPaintingActive(bool active) {
  if (active == painter_->get_visible()) return;
  // A stroke cut off by hiding is ended here, as an open one would make the history refuse new
  // strokes, undo and clear.
  if (!active && painter_->controller().history().inStroke()) painter_->controller().dragEnd();
  painter_->set_visible(active);
}
