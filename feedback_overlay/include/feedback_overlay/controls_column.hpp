#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>

#include <functional>
#include <vector>

#include "feedback_overlay/feedback_localizations.hpp"
#include "feedback_overlay/feedback_mode.hpp"
#include "feedback_overlay/feedback_theme_data.hpp"
#include "pkg_state_management/vx_context.hpp"

// The overlay's actions, supplied by the overlay layer.
struct ControlsColumnActions {
  std::function<void(FeedbackColor)> colorChosen;
  std::function<void()> undo;
  std::function<void(FeedbackMode)> modeChosen;
  std::function<void()> close;
  std::function<void()> clear;
};

// A pen colour: a filled disc when it is the active colour, an empty ring otherwise.
class ColorSelectionIconButton : public Gtk::Button {
 public:
  ColorSelectionIconButton(FeedbackColor color, std::function<void(FeedbackColor)> chosen);

  void setActive(bool active);
  bool active() const { return active_; }
  FeedbackColor color() const { return color_; }

 private:
  FeedbackColor color_;
  bool active_ = false;
  Gtk::DrawingArea* swatch_;
};

// The column of drawing controls beside the picture: close, navigate, draw, undo, clear and the
// pen colours, on a card in the sheet colour (the card itself is painted by the overlay frame).
// Controls that do not fit the height the column may have continue in a further column.
class ControlsColumn : public Gtk::Box {
 public:
  static constexpr int kSpacing = 4;

  // `context` provides the overlay's theme and texts.
  ControlsColumn(const VXContext& context, ControlsColumnActions actions);

  // Places the controls top to bottom in as many columns as `maxHeight` asks for.
  void fitHeight(int maxHeight);
  int columnCount() const;
  // The column of each control of the given heights, in order, filling each column as far as
  // `maxHeight` allows.
  static std::vector<int> columnsFor(const std::vector<int>& heights, int spacing, int maxHeight);

  // Shows the mode by the disabled mode button and the active colour.
  void update(FeedbackMode mode, FeedbackColor activeColor);

  Gtk::Button& closeButton() { return *close_; }
  Gtk::Button& navigateButton() { return *navigate_; }
  Gtk::Button& drawButton() { return *draw_; }
  Gtk::Button& undoButton() { return *undo_; }
  Gtk::Button& clearButton() { return *clear_; }
  const std::vector<ColorSelectionIconButton*>& colorButtons() const { return colors_; }

 private:
  Gtk::Box* addColumn();

  ControlsColumnActions actions_;
  Gtk::Button* close_;
  Gtk::Button* navigate_;
  Gtk::Button* draw_;
  Gtk::Button* undo_;
  Gtk::Button* clear_;
  std::vector<ColorSelectionIconButton*> colors_;
  std::vector<Gtk::Widget*> items_;
  std::vector<int> placedColumns_;
};
