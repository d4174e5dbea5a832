#include "feedback_overlay/controls_column.hpp"

#include <gtkmm/label.h>

#include <cmath>

#include "feedback_overlay/feedback_theme.hpp"
#include "feedback_style.hpp"
#include "pkg_icons/vx_icon.hpp"

namespace {

vx::UiColor uiColor(FeedbackColor c) {
  return {((c >> 24) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
          (c & 0xFF) / 255.0};
}

// The colour the column's icons and labels take on the card.
FeedbackColor foreground(const FeedbackThemeData& theme) {
  return theme.brightness == Brightness::dark ? 0xFFFFFFFF : 0x8A000000;
}

Gtk::Button* iconButton(const VXContext& context, VXIcons icon, const char* name,
                        const FeedbackThemeData& theme, std::function<void()> action) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  button->add(*Gtk::manage(new VXIcon(context, icon, {.color = uiColor(foreground(theme)), .size = 24})));
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([action = std::move(action)] {
    if (action) action();
  });
  return button;
}

// A mode button: its label turned a quarter turn clockwise, blue while it is the active mode.
Gtk::Button* modeButton(const std::string& text, const char* name, const FeedbackThemeData& theme,
                        std::function<void()> action) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_angle(270);
  styleFeedbackWidget(*label, "label { color: " + feedbackCssColor(foreground(theme) | 0xFF000000) +
                    "; } label:disabled { color: " + feedbackCssColor(FeedbackThemeData::activeModeColor) +
                    "; }");
  button->add(*label);
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([action = std::move(action)] {
    if (action) action();
  });
  return button;
}

Gtk::Widget* divider(const FeedbackThemeData& theme) {
  auto* line = Gtk::manage(new Gtk::DrawingArea());
  line->set_size_request(35, 1);
  line->set_halign(Gtk::ALIGN_CENTER);
  const FeedbackColor color = theme.brightness == Brightness::dark ? 0x1FFFFFFF : 0x1F000000;
  line->signal_draw().connect([color](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                        (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0);
    cr->paint();
    return true;
  });
  return line;
}

}  // namespace

ColorSelectionIconButton::ColorSelectionIconButton(FeedbackColor color,
                                                   std::function<void(FeedbackColor)> chosen)
    : color_(color) {
  set_relief(Gtk::RELIEF_NONE);
  char name[16];
  std::snprintf(name, sizeof name, "0x%08X", color);
  set_name(name);
  set_halign(Gtk::ALIGN_CENTER);
  swatch_ = Gtk::manage(new Gtk::DrawingArea());
  swatch_->set_size_request(24, 24);
  swatch_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = swatch_->get_allocated_width(), h = swatch_->get_allocated_height();
    const double alpha = is_sensitive() ? 1.0 : 0.38;
    cr->set_source_rgba(((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                        (color_ & 0xFF) / 255.0, alpha);
    if (active_) {
      cr->arc(w / 2, h / 2, 10, 0, 2 * M_PI);
      cr->fill();
    } else {
      cr->set_line_width(2);
      cr->arc(w / 2, h / 2, 9, 0, 2 * M_PI);
      cr->stroke();
    }
    return true;
  });
  add(*swatch_);
  signal_clicked().connect([this, chosen = std::move(chosen)] {
    if (chosen) chosen(color_);
  });
}

void ColorSelectionIconButton::setActive(bool active) {
  active_ = active;
  swatch_->queue_draw();
}

ControlsColumn::ControlsColumn(const VXContext& context, ControlsColumnActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), actions_(std::move(actions)) {
  const FeedbackThemeData& theme = FeedbackTheme::of(context);
  const FeedbackLocalizations& texts = FeedbackLocalization::of(context);
  set_border_width(6);
  close_ = iconButton(context, VXIcons::close, "close_controls_column", theme, actions_.close);
  pack_start(*close_, Gtk::PACK_SHRINK);
  pack_start(*divider(theme), Gtk::PACK_SHRINK);
  navigate_ = modeButton(texts.navigate, "navigate_button", theme, [this] {
    if (actions_.modeChosen) actions_.modeChosen(FeedbackMode::navigate);
  });
  pack_start(*navigate_, Gtk::PACK_SHRINK);
  pack_start(*divider(theme), Gtk::PACK_SHRINK);
  draw_ = modeButton(texts.draw, "draw_button", theme, [this] {
    if (actions_.modeChosen) actions_.modeChosen(FeedbackMode::draw);
  });
  draw_->set_size_request(20, -1);
  pack_start(*draw_, Gtk::PACK_SHRINK);
  undo_ = iconButton(context, VXIcons::undo, "undo_button", theme, actions_.undo);
  pack_start(*undo_, Gtk::PACK_SHRINK);
  clear_ = iconButton(context, VXIcons::trash, "clear_button", theme, actions_.clear);
  pack_start(*clear_, Gtk::PACK_SHRINK);
  for (FeedbackColor color : theme.penColors) {
    auto* button = Gtk::manage(new ColorSelectionIconButton(color, [this](FeedbackColor c) {
      if (actions_.colorChosen) actions_.colorChosen(c);
    }));
    colors_.push_back(button);
    pack_start(*button, Gtk::PACK_SHRINK);
  }
  show_all();
}

void ControlsColumn::update(FeedbackMode mode, FeedbackColor activeColor) {
  const bool drawing = mode == FeedbackMode::draw;
  navigate_->set_sensitive(drawing);
  draw_->set_sensitive(!drawing);
  undo_->set_sensitive(drawing);
  clear_->set_sensitive(drawing);
  for (auto* button : colors_) {
    button->set_sensitive(drawing);
    button->setActive(button->color() == activeColor);
  }
}
