/*
 * Gives a child widget a mouse cursor by wrapping it in an event box with a window of its own.
 */
#include "pkg_widgets/vx_cursor_box.hpp"

#include <gdkmm/cursor.h>
#include <gdkmm/window.h>

VXCursorBox::VXCursorBox(const std::string& cursorName, Gtk::Widget& child) : cursor_(cursorName) {
  set_visible_window(true);
  add(child);
  child.show();
  signal_realize().connect([this] { setCursor(cursor_); });
}

// Before realization there is no window, so the name is just stored and the realize handler
// applies it.
void VXCursorBox::setCursor(const std::string& cursorName) {
  cursor_ = cursorName;
  if (auto window = get_window()) window->set_cursor(Gdk::Cursor::create(get_display(), cursor_));
}
