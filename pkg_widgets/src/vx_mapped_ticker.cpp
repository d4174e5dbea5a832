/*
 * Calls a function with the frame time on each tick of a widget's frame clock while that widget is
 * mapped; once the function answers false, later mappings do not start it again.
 */
#include "pkg_widgets/vx_mapped_ticker.hpp"

#include <gdkmm/frameclock.h>

VXMappedTicker::VXMappedTicker(Gtk::Widget& widget, Tick tick)
    : widget_(widget), tick_(std::move(tick)) {
  mapped_ = widget_.signal_map().connect([this] { start(); });
  unmapped_ = widget_.signal_unmap().connect([this] { stop(); });
  // A widget that is already mapped sends no new map signal, so ticking has to begin here.
  if (widget_.get_mapped()) start();
}

VXMappedTicker::~VXMappedTicker() {
  mapped_.disconnect();
  unmapped_.disconnect();
  stop();
}

void VXMappedTicker::start() {
  if (id_ != 0 || finished_) return;
  id_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    if (tick_(clock->get_frame_time())) return true;
    // GTK removes the callback itself once it answers false.
    id_ = 0;
    finished_ = true;
    return false;
  });
}

void VXMappedTicker::stop() {
  if (id_ == 0) return;
  widget_.remove_tick_callback(id_);
  id_ = 0;
}
