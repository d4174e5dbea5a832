#pragma once

#include <gtkmm/box.h>

// Puts its child into the kit's monospace font ("RobotoMono", else the system's monospace);
// every other part of the ambient style stays.
class VXMonospaceFont : public Gtk::Box {
 public:
  explicit VXMonospaceFont(Gtk::Widget& child);
};
