#include "pkg_application_scaffold/vx_app_bar.hpp"

VXAppBar::VXAppBar(const VXContext& context, Builder title,
                   std::optional<std::vector<Builder>> actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      title_(Gtk::ORIENTATION_HORIZONTAL),
      actions_(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class("vx-app-bar");
  set_size_request(-1, kPreferredHeight);
  title_.set_halign(Gtk::ALIGN_START);
  title_.set_margin_start(16);
  if (title) title_.pack_start(*title(context), Gtk::PACK_SHRINK);
  if (actions) {
    for (const Builder& action : *actions) {
      Gtk::Widget* built = action(context);
      built->set_valign(Gtk::ALIGN_CENTER);
      actions_.pack_start(*built, Gtk::PACK_SHRINK);
    }
  }
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(actions_, Gtk::PACK_SHRINK);
  show_all();
}
