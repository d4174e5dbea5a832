#pragma once

#include <gtkmm/widget.h>

#include <functional>

// An animation's frame callback that runs only while its widget is on screen (mapped): it is
// added when the widget is mapped and removed when it is unmapped or hidden, so a hidden
// animation asks the frame clock for nothing and the window rests. `tick` gets the frame time in
// microseconds and answers whether to go on; false ends the animation for good.
class VXMappedTicker {
 public:
  using Tick = std::function<bool(gint64 frameTimeUs)>;

  VXMappedTicker(Gtk::Widget& widget, Tick tick);
  ~VXMappedTicker();
  VXMappedTicker(const VXMappedTicker&) = delete;
  VXMappedTicker& operator=(const VXMappedTicker&) = delete;

  // Whether a frame callback is installed now.
  bool ticking() const { return id_ != 0; }

 private:
  void start();
  void stop();

  Gtk::Widget& widget_;
  Tick tick_;
  guint id_ = 0;
  bool finished_ = false;
  sigc::connection mapped_;
  sigc::connection unmapped_;
};
