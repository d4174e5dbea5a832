#include "pkg_widgets/vx_scrollbar.hpp"

VXScrollbar::VXScrollbar(Gtk::Widget& view, bool vertical, bool horizontal) {
  set_policy(horizontal ? Gtk::POLICY_ALWAYS : Gtk::POLICY_NEVER,
             vertical ? Gtk::POLICY_ALWAYS : Gtk::POLICY_NEVER);
  // Overlay bars fade out; the kit's bar stays.
  set_overlay_scrolling(false);
  add(view);
  view.show();
}
