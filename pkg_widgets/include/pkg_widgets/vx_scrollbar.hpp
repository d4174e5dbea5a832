#pragma once

#include <gtkmm/scrolledwindow.h>

// A scrolling view whose bars, thumb and track, are always shown and can be dragged and clicked.
class VXScrollbar : public Gtk::ScrolledWindow {
 public:
  VXScrollbar(Gtk::Widget& view, bool vertical = true, bool horizontal = false);
};
