/*
 * Puts a flat icon button inside a consumer of VXDarkModeModel, whose builder picks the icon from
 * the model's current mode. A click only calls toggleMode(); the new icon comes from the builder
 * running again after the model notifies its listeners.
 */
#include "pkg_dark_mode/vx_dark_mode_toggle_button.hpp"

#include <gtkmm/button.h>

#include "pkg_core_ui/widgets/vx_consumer.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_icons/vx_icon.hpp"

VXDarkModeToggleButton::VXDarkModeToggleButton(const VXContext& context, int iconSize,
                                               int paddingRight)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  auto* consumer = Gtk::manage(new vx::ui::VXConsumer<VXDarkModeModel>(
      context, [iconSize](const VXContext& ctx, const std::shared_ptr<VXDarkModeModel>& model,
                          Gtk::Widget*) {
        auto* tap = Gtk::manage(new Gtk::Button());
        tap->set_relief(Gtk::RELIEF_NONE);
        tap->set_focus_on_click(false);
        tap->get_style_context()->add_class("vx-dark-mode-toggle");
        const VXIcons icon =
            model->mode() == ThemeMode::light ? VXIcons::darkMode : VXIcons::lightMode;
        tap->add(*Gtk::manage(
            new VXIcon(ctx, icon, {.color = std::nullopt, .size = static_cast<double>(iconSize)})));
        // The click handler holds the model weakly, so the button does not prolong its life; once
        // the model is gone, a click does nothing.
        std::weak_ptr<VXDarkModeModel> weak = model;
        tap->signal_clicked().connect([weak] {
          if (auto m = weak.lock()) m->toggleMode();
        });
        // A rebuild shows only the returned widget: its icon must be shown with it.
        tap->show_all();
        return tap;
      }));
  // Only the height gets a minimum; -1 leaves the width to the content.
  set_size_request(-1, iconSize);
  set_margin_end(paddingRight);
  pack_start(*consumer, Gtk::PACK_SHRINK);
  show_all();
}
