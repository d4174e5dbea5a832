#pragma once

// Real pointer and key events for GUI tests: xdotool sends them through the X server (XTest), so
// they reach the widgets exactly as a user's do. Header-only: only GUI tests, which link gtkmm,
// include it.

#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace kvtest {

// Runs the main loop until `done` holds or the time is up; answers whether it holds. The default
// deadline is generous: a loaded shared machine is many times slower than an idle one.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  auto context = Glib::MainContext::get_default();
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    context->iteration(false);
    if (!context->pending()) g_usleep(2000);
  }
  return true;
}

// Lets every pending event and redraw through, frames included.
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(150)) {
  const auto end = std::chrono::steady_clock::now() + time;
  pumpUntil([&] { return std::chrono::steady_clock::now() > end; }, time + std::chrono::seconds(1));
}

inline void xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

struct ScreenPoint {
  int x = 0, y = 0;
};

// A point in a widget's own coordinates on the screen.
inline ScreenPoint onScreen(Gtk::Widget& widget, double x, double y) {
  Gtk::Widget* top = widget.get_toplevel();
  int tx = 0, ty = 0;
  widget.translate_coordinates(*top, static_cast<int>(x), static_cast<int>(y), tx, ty);
  int ox = 0, oy = 0;
  top->get_window()->get_origin(ox, oy);
  return {ox + tx, oy + ty};
}

inline ScreenPoint centreOf(Gtk::Widget& widget) {
  return onScreen(widget, widget.get_allocated_width() / 2.0, widget.get_allocated_height() / 2.0);
}

inline void click(ScreenPoint p) {
  xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}

// Press, move in steps, release.
inline void drag(ScreenPoint from, ScreenPoint to, int steps = 8) {
  std::string args =
      "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) + " mousedown 1";
  for (int i = 1; i <= steps; ++i) {
    args += " mousemove " + std::to_string(from.x + (to.x - from.x) * i / steps) + " " +
            std::to_string(from.y + (to.y - from.y) * i / steps) + " sleep 0.02";
  }
  xdotool(args + " mouseup 1");
}

// What the X server shows of the window right now.
inline Glib::RefPtr<Gdk::Pixbuf> captureWindow(Gtk::Window& window) {
  return Gdk::Pixbuf::create(window.get_window(), 0, 0, window.get_allocated_width(),
                             window.get_allocated_height());
}

inline unsigned pixelOf(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
  const guint8* p = image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

}  // namespace kvtest
