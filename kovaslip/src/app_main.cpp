// The application's entry: builds the root widget the engine shows in its view.
#include <gtkmm.h>

#include "vxengine/vx_engine.hpp"

VX_APP_DEFINE_ABI_VERSION()

extern "C" VX_EXPORT GtkWidget* vx_app_main(VxEngine* engine) {
  (void)engine;
  Gtk::Main::init_gtkmm_internals();
  auto* root = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  auto* title = Gtk::manage(new Gtk::Label());
  title->set_markup("<span foreground=\"#FFFFFF\" size=\"xx-large\">KOVA - pakbonnen</span>");
  title->set_vexpand(true);
  root->pack_start(*title);
  root->show_all();
  return GTK_WIDGET(root->gobj());
}
