/*
 * Assembles a filled button from nested widgets in its constructor. A row of icon and label sits
 * in a Gtk::Button, which is wrapped in turn by a cursor box, a disabling wrapper and, where it
 * adds something, a tooltip. Options take precedence over the theme for the fill, while the
 * theme's button extension supplies gap, minimum size and icon rule. Whether icon and tooltip
 * appear is decided once and kept in showsIcon_ and showsTooltip_.
 */
#include "pkg_widgets/vx_filled_button.hpp"

#include <gtkmm/cssprovider.h>

#include <cmath>

#include "pkg_core_ui/color_extension.hpp"
#include "pkg_icons/vx_icon.hpp"
#include "pkg_themes/theme.hpp"
#include "pkg_themes/theme_css.hpp"
#include "pkg_themes/vx_theme_extensions.hpp"
#include "pkg_widgets/vx_cursor_box.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_label.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

// An unset flag counts as true. A false one hides the icon just while there is text to show, so
// that the button is not left blank: with false, "Save" hides the icon and an empty label keeps
// it.
bool VXFilledButton::iconShown(const std::string& labelText,
                               std::optional<bool> showIconBesideLabel) {
  if (!showIconBesideLabel || *showIconBesideLabel) return true;
  return labelText.empty();
}

// Drops a tooltip that would merely repeat the label. The callback is run here for the comparison,
// so a text it returns later plays no part in the decision.
bool VXFilledButton::tooltipShown(const std::function<std::string()>& tooltip,
                                  const std::string& labelText) {
  if (!tooltip) return false;
  return tooltip() != labelText;
}

VXFilledButton::VXFilledButton(const VXContext& context, VXFilledButtonOptions o)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  const vx::ThemeData& theme = vx::Theme::of(context);
  auto ext = theme.extension<vx::VXButtonThemeExtension>();
  const vx::UiColor fill = o.color.value_or(theme.colorScheme.primary);
  // Derived from the fill actually used, so icon and label stay readable on a caller's own colour
  // too.
  const vx::UiColor onFill = ColorExtension::mostContrastingBlackOrWhite(fill);
  const double gap = ext && ext->gap ? *ext->gap : 15;
  // A missing label callback gives an empty text, which iconShown treats as no label.
  const std::string labelText = o.label ? o.label() : std::string();

  row_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(std::lround(gap))));
  showsIcon_ = o.icon && iconShown(labelText, ext ? ext->showIconBesideLabel : std::nullopt);
  if (showsIcon_) {
    row_->pack_start(*Gtk::manage(new VXIcon(context, *o.icon, {.color = onFill, .size = 24})),
                     Gtk::PACK_SHRINK);
  }
  if (o.label) {
    vx::TextStyle style;
    style.color = onFill;
    row_->pack_start(*Gtk::manage(new VXLabel(context, o.label, {.style = style})),
                     Gtk::PACK_SHRINK);
  }
  // This tests the callback and not its text: a label that returns an empty string still counts
  // here and moves the row to the start.
  row_->set_halign(showsIcon_ && o.label ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  row_->set_valign(Gtk::ALIGN_CENTER);
  row_->set_margin_start(static_cast<int>(o.padding.left));
  row_->set_margin_end(static_cast<int>(o.padding.right));
  row_->set_margin_top(static_cast<int>(o.padding.top));
  row_->set_margin_bottom(static_cast<int>(o.padding.bottom));

  button_ = Gtk::manage(new Gtk::Button());
  button_->add(*row_);
  button_->get_style_context()->add_class("vx-filled-button");
  button_->set_size_request(ext && ext->minWidth ? static_cast<int>(*ext->minWidth) : 0,
                            ext && ext->minHeight ? static_cast<int>(*ext->minHeight) : 0);
  // The fill in every state, the disabled one included; hover and press come from the sheet.
  if (o.color) {
    // The provider is attached to this button's style context alone, one step above application
    // priority, so it overrides sheets added at that priority without touching other buttons.
    // Clearing the background image matters because an image would be drawn over the colour.
    auto provider = Gtk::CssProvider::create();
    const std::string f = vx::ThemeCss::color(fill), c = vx::ThemeCss::color(onFill);
    provider->load_from_data("button { background-image: none; background-color: " + f +
                             "; color: " + c + "; } button:disabled { background-color: " + f +
                             "; color: " + c + "; }");
    button_->get_style_context()->add_provider(provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // A disabled button gets no click handler at all, besides being made insensitive by its wrapper.
  // The action is copied into the handler because the options end with the constructor.
  if (o.action && !o.disabled) {
    button_->signal_clicked().connect([action = o.action] { action(); });
  }
  auto* cursor = Gtk::manage(new VXCursorBox(o.disabled ? "default" : "pointer", *button_));
  Gtk::Widget* result = Gtk::manage(new VXDisabled(o.disabled, *cursor));
  showsTooltip_ = tooltipShown(o.tooltip, labelText);
  // The tooltip goes outside the disabling wrapper, so it is not made insensitive along with the
  // button.
  if (showsTooltip_) result = Gtk::manage(new VXTooltip(o.tooltip, *result));
  pack_start(*result, Gtk::PACK_SHRINK);
  show_all();
}
