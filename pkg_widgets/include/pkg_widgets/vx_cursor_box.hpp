#pragma once

#include <gtkmm/eventbox.h>

#include <string>

// A window of its own that shows a named pointer cursor over its child; children without a
// cursor of their own inherit it. GTK's style sheets cannot set cursors.
class VXCursorBox : public Gtk::EventBox {
 public:
  VXCursorBox(const std::string& cursorName, Gtk::Widget& child);
  void setCursor(const std::string& cursorName);

 private:
  std::string cursor_;
};
