#include "pkg_widgets/dropdown_selection.hpp"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>

#include <cstdio>

#include "pkg_themes/theme.hpp"
#include "pkg_widgets/dropdown_selection_layout.hpp"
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
      row_(Gtk::ORIENTATION_HORIZONTAL, 4),
      css_(Gtk::CssProvider::create()) {
  frame_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  frame_.get_style_context()->add_class("vx-dropdown-field");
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

// An open popover belongs to the window, which destroys it with itself; an open panel is taken
// out of its overlay.
DropdownSelectionBase::~DropdownSelectionBase() {
  alive_.reset();
  escapeConnection_.disconnect();
  popover_ = nullptr;
  // An overlay that is going away takes the menu with it; otherwise the menu leaves with the field.
  if (panel_ != nullptr && !gtk_widget_in_destruction(GTK_WIDGET(host_->gobj()))) closeMenu();
  panel_ = nullptr;
}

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
  // The line's colour and the text's come from the theme sheet (vx-dropdown-field), so that a
  // switch of the theme mode recolours the field as it stands.
  char css[256];
  std::snprintf(css, sizeof css,
                "frame > border { border-width: %gpx; border-style: solid; border-radius: %gpx; "
                "padding: 4px 4px 4px 12px; }",
                border.width, border.radius);
  css_->load_from_data(css);
  auto style = frame_.get_style_context();
  focused_ ? style->add_class("focused") : style->remove_class("focused");
  empty_ ? style->add_class("empty") : style->remove_class("empty");

  VXTextOptions options;
  options.style = theme.textTheme.bodyMedium;
  options.style.color.reset();
  options.fade = true;
  text_ = Gtk::manage(new VXText(shownText_, options));
  text_->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(*text_, Gtk::PACK_EXPAND_WIDGET);
  VXIconButtonOptions button;
  button.icon = VXIcons::dropDown;
  button.action = [this] {
    // Opening rebuilds this row, the pressed button included: do it after the click.
    Glib::signal_idle().connect_once([this] { openMenu(); }, Glib::PRIORITY_DEFAULT);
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
  if (disabled_ || menuOpen()) return;
  handleFocus(true);
  auto* dialog = Gtk::manage(
      new SelectDialog(texts_, kMenuHeight, [this](std::size_t index) { onChanged(index); }));
  double windowWidth = 0, windowHeight = 0;
  if (Gtk::Widget* top = get_toplevel()) {
    windowWidth = top->get_allocated_width();
    windowHeight = top->get_allocated_height();
  }
  dialog->setWindowSize(windowWidth, windowHeight);
  // Held at the field's width.
  dialog->set_size_request(frame_.get_allocated_width(), static_cast<int>(dialog->height()));
  dialog_ = dialog;
  // The outermost overlay above the field spans the page: the menu route's layer.
  Gtk::Overlay* host = nullptr;
  for (Gtk::Widget* w = get_parent(); w != nullptr; w = w->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(w)) host = overlay;
  }
  if (host != nullptr) {
    showInOverlay(*host, *dialog);
  } else {
    showInPopover(*dialog);
  }
}

void DropdownSelectionBase::showInOverlay(Gtk::Overlay& host, SelectDialog& dialog) {
  host_ = &host;
  // A transparent barrier over the whole layer: a tap outside the menu dismisses it.
  barrier_ = Gtk::manage(new Gtk::EventBox());
  barrier_->set_visible_window(false);
  barrier_->add_events(Gdk::BUTTON_PRESS_MASK);
  std::weak_ptr<bool> alive = alive_;
  barrier_->signal_button_press_event().connect([this, alive](GdkEventButton*) {
    Glib::signal_idle().connect_once(
        [this, alive] {
          if (alive.lock()) dismissMenu();
        },
        Glib::PRIORITY_DEFAULT);
    return true;
  });
  host.add_overlay(*barrier_);
  // The card: elevation shadow and the popup-menu colour of the theme.
  auto* card = Gtk::manage(new Gtk::Frame());
  card->get_style_context()->add_class("vx-popup-menu");
  // Its colour and its text's come from the theme sheet (vx-popup-menu).
  auto cardCss = Gtk::CssProvider::create();
  cardCss->load_from_data(
      "frame { border: none; border-radius: 4px; box-shadow: 0 4px 10px "
      "rgba(0,0,0,0.35); } frame > border { border: none; }");
  card->get_style_context()->add_provider(cardCss, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  card->add(dialog);
  panel_ = card;
  host.add_overlay(*card);
  // The overlay asks where its layer goes; the answer follows the field at every layout.
  std::weak_ptr<bool> placing = alive_;
  positionConnection_ = host.signal_get_child_position().connect(
      [this, placing](Gtk::Widget* child, Gdk::Rectangle& where) {
        if (!placing.lock() || child == nullptr || child != panel_) return false;
        where = menuRectangle();
        return true;
      },
      false);
  // The window has the keyboard while the menu is open (the focus was taken off): Escape there
  // dismisses the menu before anything else in the window sees the key.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    std::weak_ptr<bool> keys = alive_;
    escapeConnection_ = window->signal_key_press_event().connect(
        [this, keys](GdkEventKey* event) {
          if (event->keyval != GDK_KEY_Escape || !keys.lock() || !menuOpen()) return false;
          Glib::signal_idle().connect_once(
              [this, keys] {
                if (keys.lock()) dismissMenu();
              },
              Glib::PRIORITY_DEFAULT);
          return true;
        },
        false);
  }
  barrier_->show();
  card->show_all();
}

Gdk::Rectangle DropdownSelectionBase::menuRectangle() {
  int fieldX = 0, fieldY = 0;
  frame_.translate_coordinates(*host_, 0, 0, fieldX, fieldY);
  const DropdownSelectionLayout::Rect field{static_cast<double>(fieldX),
                                            static_cast<double>(fieldY),
                                            static_cast<double>(frame_.get_allocated_width()),
                                            static_cast<double>(frame_.get_allocated_height())};
  int minimum = 0, natural = 0;
  panel_->get_preferred_height(minimum, natural);
  const int menuWidth = frame_.get_allocated_width();
  const int menuHeight = std::max(minimum, natural);
  const auto at = DropdownSelectionLayout::menuPosition(
      field, host_->get_allocated_width(), host_->get_allocated_height(), menuWidth, menuHeight,
      get_direction() == Gtk::TEXT_DIR_RTL);
  return Gdk::Rectangle(static_cast<int>(at.x), static_cast<int>(at.y), menuWidth, menuHeight);
}

void DropdownSelectionBase::showInPopover(SelectDialog& dialog) {
  popover_ = new Gtk::Popover(frame_);
  popover_->set_position(Gtk::POS_BOTTOM);
  popover_->set_modal(true);
  popover_->set_constrain_to(Gtk::POPOVER_CONSTRAINT_WINDOW);
  popover_->add(dialog);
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
  if (menuOpen()) {
    closeMenu();
    handleFocus(false);
  }
}

void DropdownSelectionBase::closeMenu() {
  dialog_ = nullptr;
  if (panel_ != nullptr) {
    Gtk::Widget* panel = panel_;
    Gtk::Widget* barrier = barrier_;
    Gtk::Container* host = host_;
    panel_ = nullptr;
    barrier_ = nullptr;
    host_ = nullptr;
    positionConnection_.disconnect();
    escapeConnection_.disconnect();
    host->remove(*panel);
    host->remove(*barrier);
    // The menu may be closing from inside one of its own handlers.
    Glib::signal_idle().connect_once([panel, barrier] {
      delete panel;
      delete barrier;
    });
    return;
  }
  Gtk::Popover* closing = popover_;
  popover_ = nullptr;
  if (!closing) return;
  closing->hide();
  Glib::signal_idle().connect_once([closing] { delete closing; });
}

void DropdownSelectionBase::onChanged(std::size_t index) {
  closeMenu();
  chosen(index);
  handleFocus(false);
}
