#include "pkg_widgets/dropdown_selection.hpp"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>

#include <cstdio>

#include "pkg_themes/theme.hpp"
#include "pkg_themes/theme_css.hpp"
#include "pkg_widgets/select_dialog.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_icon_button.hpp"
#include "pkg_widgets/vx_rounded_border_input_decoration.hpp"
#include "pkg_widgets/vx_text.hpp"

std::string toString(Mode mode) {
  switch (mode) {
    case Mode::MENU:
      return "Mode.MENU";
  }
  return "Mode.MENU";
}

namespace {
constexpr double kMenuHeight = 224;
}

DropdownSelectionBase::DropdownSelectionBase(const VXContext& context, bool disabled)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      context_(context),
      disabled_(disabled),
      row_(Gtk::ORIENTATION_HORIZONTAL, 4) {
  frame_.add(row_);
  tap_.add(frame_);
  tap_.add_events(Gdk::BUTTON_PRESS_MASK);
  tap_.signal_button_press_event().connect([this](GdkEventButton*) {
    openMenu();
    return true;
  });
  dimmer_ = Gtk::manage(new VXDisabled(disabled, tap_));
  pack_start(*dimmer_, Gtk::PACK_EXPAND_WIDGET);
  build();
  show_all();
}

// An open menu belongs to the window, which destroys it with itself.
DropdownSelectionBase::~DropdownSelectionBase() { popover_ = nullptr; }

void DropdownSelectionBase::setShown(std::optional<std::string> text) {
  empty_ = !text.has_value();
  const std::string shown = text.value_or("");
  if (shown == shownText_ && text_) {
    build();
    return;
  }
  shownText_ = shown;
  build();
}

void DropdownSelectionBase::setDisabled(bool disabled) {
  disabled_ = disabled;
  dimmer_->setDisabled(disabled);
}

void DropdownSelectionBase::build() {
  for (Gtk::Widget* child : row_.get_children()) {
    row_.remove(*child);
    delete child;
  }
  const vx::ThemeData& theme = vx::Theme::of(context_);
  const VXInputDecoration deco =
      VXRoundedBorderInputDecoration(theme.colorScheme.primary, context_, "");
  const VXOutlineBorder& border = focused_ ? deco.border : deco.enabledBorder;
  char css[256];
  std::snprintf(css, sizeof css,
                "frame > border { border: %gpx solid %s; border-radius: %gpx; padding: 4px 4px "
                "4px 12px; }",
                border.width, vx::ThemeCss::color(border.color).c_str(), border.radius);
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  frame_.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  auto style = frame_.get_style_context();
  focused_ ? style->add_class("focused") : style->remove_class("focused");
  empty_ ? style->add_class("empty") : style->remove_class("empty");

  VXTextOptions options;
  options.style = theme.textTheme.bodyMedium;
  options.fade = true;
  text_ = Gtk::manage(new VXText(shownText_, options));
  text_->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(*text_, Gtk::PACK_EXPAND_WIDGET);
  VXIconButtonOptions button;
  button.icon = VXIcons::dropDown;
  button.action = [this] {
    // Opening rebuilds this row, the pressed button included: do it after the click.
    Glib::signal_idle().connect_once([this] { openMenu(); });
  };
  auto* icon = Gtk::manage(new VXIconButton(context_, button));
  icon->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_end(*icon, Gtk::PACK_SHRINK);
  row_.show_all();
}

void DropdownSelectionBase::handleFocus(bool focused) {
  if (focused && !focused_) {
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
  }
  if (focused_ == focused) return;
  focused_ = focused;
  build();
}

void DropdownSelectionBase::openMenu() {
  if (disabled_ || popover_) return;
  handleFocus(true);
  popover_ = new Gtk::Popover(frame_);
  popover_->set_position(Gtk::POS_BOTTOM);
  popover_->set_modal(true);
  popover_->set_constrain_to(Gtk::POPOVER_CONSTRAINT_WINDOW);
  dialog_ = Gtk::manage(
      new SelectDialog(texts_, kMenuHeight, [this](std::size_t index) { onChanged(index); }));
  double windowWidth = 0, windowHeight = 0;
  if (Gtk::Widget* top = get_toplevel()) {
    windowWidth = top->get_allocated_width();
    windowHeight = top->get_allocated_height();
  }
  dialog_->setWindowSize(windowWidth, windowHeight);
  // Held at the field's width.
  dialog_->set_size_request(frame_.get_allocated_width(), static_cast<int>(dialog_->height()));
  popover_->add(*dialog_);
  Gtk::Popover* shown = popover_;
  popover_->signal_closed().connect([this, shown] {
    // A tap outside: no result, nothing changes but the focused look.
    if (popover_ != shown) return;
    closeMenu();
    handleFocus(false);
  });
  popover_->show_all();
  popover_->popup();
}

void DropdownSelectionBase::dismissMenu() {
  if (popover_) popover_->popdown();
  if (popover_) {
    closeMenu();
    handleFocus(false);
  }
}

void DropdownSelectionBase::closeMenu() {
  Gtk::Popover* closing = popover_;
  popover_ = nullptr;
  dialog_ = nullptr;
  if (!closing) return;
  closing->hide();
  // The menu may be closing from inside one of its own handlers.
  Glib::signal_idle().connect_once([closing] { delete closing; });
}

void DropdownSelectionBase::onChanged(std::size_t index) {
  closeMenu();
  chosen(index);
  handleFocus(false);
}
