#include "pkg_widgets/vx_tooltip.hpp"

#include <gdkmm/cursor.h>
#include <gdkmm/display.h>
#include <gdkmm/window.h>

VXTooltip::VXTooltip(Message message, Gtk::Widget& child) {
  add(child);
  child.show();
  const std::string text = message ? message() : std::string();
  if (text.empty()) {
    set_visible_window(false);
    return;
  }
  shows_ = true;
  // An own window to carry the help cursor; an event box draws no background of its own.
  set_visible_window(true);
  set_tooltip_text(message());
  get_style_context()->add_class("vx-tooltip");
  signal_realize().connect(
      [this] { get_window()->set_cursor(Gdk::Cursor::create(get_display(), "help")); });
}
