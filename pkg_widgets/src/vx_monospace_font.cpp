/*
 * Wraps a child in a box and gives both a monospace font through one style provider shared by all
 * instances.
 */
#include "pkg_widgets/vx_monospace_font.hpp"

#include <gtkmm/cssprovider.h>

VXMonospaceFont::VXMonospaceFont(Gtk::Widget& child) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  static const Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data(".vx-monospace, .vx-monospace * { font-family: \"RobotoMono\", monospace; }");
    return p;
  }();
  get_style_context()->add_class("vx-monospace");
  child.get_style_context()->add_class("vx-monospace");
  // A provider added to a style context affects that widget alone, so the box and the child each
  // need it.
  get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  child.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  child.show();
}
