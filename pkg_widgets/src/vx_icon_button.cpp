/*
 * Builds a flat, clickable icon in its constructor: the icon's row goes into a Gtk::Button, and
 * that into a cursor box. A colour given in the options tints the icon and also yields hover and
 * press backgrounds for this one button.
 */
#include "pkg_widgets/vx_icon_button.hpp"

#include <gtkmm/cssprovider.h>

#include <cmath>

#include "pkg_icons/vx_icon.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/argb.hpp"
#include "pkg_themes/theme.hpp"
#include "pkg_themes/theme_css.hpp"
#include "pkg_themes/vx_theme_extensions.hpp"
#include "pkg_widgets/vx_cursor_box.hpp"
#include "pkg_widgets/vx_disabled.hpp"

VXIconButton::VXIconButton(const VXContext& context, VXIconButtonOptions o)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  auto ext = theme.extension<vx::VXButtonThemeExtension>();
  // Both the extension and its gap may be absent; 15 is the fallback.
  const double gap = ext && ext->gap ? *ext->gap : 15;

  auto* row =
      Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(std::lround(gap))));
  row->set_halign(Gtk::ALIGN_CENTER);
  row->pack_start(*Gtk::manage(new VXIcon(context, o.icon, {.color = o.color, .size = {}})),
                  Gtk::PACK_SHRINK);
  button_ = Gtk::manage(new Gtk::Button());
  button_->set_relief(Gtk::RELIEF_NONE);
  button_->get_style_context()->add_class("vx-icon-button");
  // Built with false, the wrapper neither dims the icon nor takes the pointer from the button.
  button_->add(*Gtk::manage(new VXDisabled(false, *row)));
  // Without a colour of its own the hover and press tints are the theme sheet's (of the icon
  // colour), so that they follow a switch of the theme mode.
  if (const std::optional<vx::UiColor> tint = o.color) {
    auto provider = Gtk::CssProvider::create();
    // Alpha comes first, so hover is the icon's colour at 8 percent opacity and pressed the same
    // colour at 1 percent.
    const vx::UiColor hover{0.08, tint->red, tint->green, tint->blue};
    const vx::UiColor pressed{0.01, tint->red, tint->green, tint->blue};
    // A pressed button is usually hovered too, and a CSS background colour replaces the other
    // instead of adding to it, so the active rule carries both tints blended. It must stay after
    // the hover rule, since the later of two equally specific rules wins.
    provider->load_from_data(
        "button:hover { background-color: " + vx::ThemeCss::color(hover) +
        "; } button:active { background-color: " + vx::ThemeCss::color(vx::blend(hover, pressed)) +
        "; } button { transition: 200ms; }");
    button_->get_style_context()->add_provider(provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // Without an action the button still reacts to the pointer, but a click does nothing.
  if (o.action) button_->signal_clicked().connect([action = o.action] { action(); });
  auto* cursor = Gtk::manage(new VXCursorBox("pointer", *button_));
  pack_start(*cursor, Gtk::PACK_SHRINK);
  show_all();
}
