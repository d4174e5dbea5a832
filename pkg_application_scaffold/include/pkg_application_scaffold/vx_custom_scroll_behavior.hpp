#pragma once

#include <gtkmm/gesturedrag.h>
#include <gtkmm/scrolledwindow.h>

#include <vector>

// Lets a scrollable area be dragged with a mouse and a trackpad as well as by touch.
class VXCustomScrollBehavior {
 public:
  enum class PointerDeviceKind { touch, mouse, trackpad };

  std::vector<PointerDeviceKind> dragDevices() const {
    return {PointerDeviceKind::touch, PointerDeviceKind::mouse, PointerDeviceKind::trackpad};
  }

  // Makes a primary-button drag inside the window move its content; the gesture lives as long
  // as the window.
  void apply(Gtk::ScrolledWindow& window) const;
};
