/*
 * Builds the strip of mode, undo, clear and pen colour buttons and spreads it over as many columns
 * as the height requires. The constructor puts everything into one column; fitHeight later
 * measures the items, lets columnsFor assign them and repacks the same widgets. Clicks only call
 * the given actions. Which buttons respond and which colour is marked is set from outside through
 * update.
 */
#include "feedback_overlay/controls_column.hpp"

#include <gtkmm/label.h>

#include <cmath>

#include "feedback_overlay/feedback_theme.hpp"
#include "pkg_icons/vx_icon.hpp"

namespace {

// The colours of the column's icons, labels and dividers come from the overlay's style sheet
// (vx-feedback-controls), so that a switch of the theme recolours them as they stand.
Gtk::Button* iconButton(const VXContext& context, VXIcons icon, const char* name,
                        std::function<void()> action) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  button->add(*Gtk::manage(new VXIcon(context, icon, {.color = std::nullopt, .size = 24})));
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([action = std::move(action)] {
    // An action that was not given is an empty std::function, and calling that would throw.
    if (action) action();
  });
  return button;
}

// A mode button: its label turned a quarter turn clockwise, blue while it is the active mode.
Gtk::Button* modeButton(const std::string& text, const char* name, std::function<void()> action) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  auto* label = Gtk::manage(new Gtk::Label(text));
  // Gtk counts the angle counter-clockwise, so 270 degrees makes the text read from top to bottom.
  label->set_angle(270);
  button->add(*label);
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect([action = std::move(action)] {
    if (action) action();
  });
  return button;
}

Gtk::Widget* divider() {
  auto* line = Gtk::manage(new Gtk::DrawingArea());
  line->set_size_request(35, 1);
  // Centring keeps the area at its requested 35 x 1. Stretched by its parent it would become a
  // block, because paint below fills the whole allocation.
  line->set_halign(Gtk::ALIGN_CENTER);
  line->set_valign(Gtk::ALIGN_CENTER);
  line->get_style_context()->add_class("vx-feedback-divider");
  line->signal_draw().connect([line](const Cairo::RefPtr<Cairo::Context>& cr) {
    const Gdk::RGBA color = line->get_style_context()->get_color(line->get_state_flags());
    cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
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
  // Two characters for 0x, eight hex digits and the terminating zero take 11 of the 16 bytes.
  char name[16];
  std::snprintf(name, sizeof name, "0x%08X", color);
  set_name(name);
  set_halign(Gtk::ALIGN_CENTER);
  swatch_ = Gtk::manage(new Gtk::DrawingArea());
  swatch_->set_size_request(24, 24);
  swatch_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = swatch_->get_allocated_width(), h = swatch_->get_allocated_height();
    // The colour's own alpha byte is not used; the opacity depends on whether the button is
    // sensitive.
    const double alpha = is_sensitive() ? 1.0 : 0.38;
    cr->set_source_rgba(((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                        (color_ & 0xFF) / 255.0, alpha);
    if (active_) {
      cr->arc(w / 2, h / 2, 10, 0, 2 * M_PI);
      cr->fill();
    } else {
      // The ring has the same outer size as the filled disc: radius 9 plus half the line width of
      // 2 gives 10.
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
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, kSpacing), actions_(std::move(actions)) {
  const FeedbackThemeData& theme = FeedbackTheme::of(context);
  const FeedbackLocalizations& texts = FeedbackLocalization::of(context);
  get_style_context()->add_class("vx-feedback-controls");
  set_border_width(6);
  // items_ records the controls in reading order, top to bottom and then column by column.
  // fitHeight relies on that order when it repacks them.
  close_ = iconButton(context, VXIcons::close, "close_controls_column", actions_.close);
  items_.push_back(close_);
  items_.push_back(divider());
  navigate_ = modeButton(texts.navigate, "navigate_button", [this] {
    if (actions_.modeChosen) actions_.modeChosen(FeedbackMode::navigate);
  });
  items_.push_back(navigate_);
  items_.push_back(divider());
  draw_ = modeButton(texts.draw, "draw_button", [this] {
    if (actions_.modeChosen) actions_.modeChosen(FeedbackMode::draw);
  });
  draw_->set_size_request(20, -1);
  items_.push_back(draw_);
  undo_ = iconButton(context, VXIcons::undo, "undo_button", actions_.undo);
  items_.push_back(undo_);
  clear_ = iconButton(context, VXIcons::trash, "clear_button", actions_.clear);
  items_.push_back(clear_);
  for (FeedbackColor color : theme.penColors) {
    auto* button = Gtk::manage(new ColorSelectionIconButton(color, [this](FeedbackColor c) {
      if (actions_.colorChosen) actions_.colorChosen(c);
    }));
    colors_.push_back(button);
    items_.push_back(button);
  }
  // All zeros describes the single column packed below, so fitHeight moves nothing until a control
  // needs a second column. The list is never empty, which columnCount and fitHeight need for
  // back().
  placedColumns_.assign(items_.size(), 0);
  Gtk::Box* first = addColumn();
  for (Gtk::Widget* item : items_) first->pack_start(*item, Gtk::PACK_SHRINK);
  show_all();
}

Gtk::Box* ControlsColumn::addColumn() {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kSpacing));
  // A column shorter than its neighbour stays at the top with its controls together.
  column->set_valign(Gtk::ALIGN_START);
  pack_start(*column, Gtk::PACK_SHRINK);
  column->show();
  return column;
}

std::vector<int> ControlsColumn::columnsFor(const std::vector<int>& heights, int spacing,
                                            int maxHeight) {
  // Fills columns greedily in the given order, with spacing counted only between controls of the
  // same column. Heights 30, 30, 30 with spacing 6 and maxHeight 70 use 30, then 66; the third
  // would need 102, so the result is 0, 0, 1.
  std::vector<int> column(heights.size(), 0);
  int current = 0, used = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const int needed = used == 0 ? heights[i] : used + spacing + heights[i];
    // An empty column takes the next control even when that alone is too tall.
    if (used > 0 && needed > maxHeight) {
      ++current;
      used = heights[i];
    } else {
      used = needed;
    }
    column[i] = current;
  }
  return column;
}

void ControlsColumn::fitHeight(int maxHeight) {
  std::vector<int> heights;
  for (Gtk::Widget* item : items_) {
    int minimum = 0, natural = 0;
    item->get_preferred_height(minimum, natural);
    heights.push_back(natural);
  }
  // The border takes its share at the top and at the bottom: with a border of 6, a maxHeight of
  // 400 leaves 388 for the controls.
  const int inner = maxHeight - 2 * static_cast<int>(get_border_width());
  const std::vector<int> columns = columnsFor(heights, kSpacing, inner);
  // With the same assignment the widget tree stays untouched, so repeated calls cost only the
  // measuring.
  if (columns == placedColumns_) return;
  placedColumns_ = columns;
  // Each control moves into its column, kept alive while it has no parent.
  std::vector<Gtk::Box*> boxes;
  // The cast relies on the direct children being the boxes made by addColumn, in the order in
  // which they were packed.
  for (Gtk::Widget* child : get_children()) boxes.push_back(static_cast<Gtk::Box*>(child));
  for (Gtk::Widget* item : items_) {
    // remove drops the parent's reference, which for a managed widget can be the last one. This
    // extra reference bridges the gap and is given back below, once the new column holds the item.
    item->reference();
    item->get_parent()->remove(*item);
  }
  // Column numbers never fall along the items, so the last one is the highest.
  const int needed = columns.back() + 1;
  while (static_cast<int>(boxes.size()) < needed) boxes.push_back(addColumn());
  while (static_cast<int>(boxes.size()) > needed) {
    // The items have all left their boxes by now, so a surplus column takes no control with it.
    remove(*boxes.back());
    boxes.pop_back();
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    boxes[static_cast<std::size_t>(columns[i])]->pack_start(*items_[i], Gtk::PACK_SHRINK);
    items_[i]->unreference();
  }
}

int ControlsColumn::columnCount() const { return placedColumns_.back() + 1; }

void ControlsColumn::update(FeedbackMode mode, FeedbackColor activeColor) {
  // The button of the current mode is insensitive and so cannot be chosen again. Undo, clear and
  // the colours respond only while drawing, but the active colour stays marked in both modes.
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
