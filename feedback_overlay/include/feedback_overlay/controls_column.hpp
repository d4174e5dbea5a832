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
class ControlsColumn : public Gtk::Box {
 public:
  // `context` provides the overlay's theme and texts.
  ControlsColumn(const VXContext& context, ControlsColumnActions actions);

  // Shows the mode by the disabled mode button and the active colour.
  void update(FeedbackMode mode, FeedbackColor activeColor);

  Gtk::Button& closeButton() { return *close_; }
  Gtk::Button& navigateButton() { return *navigate_; }
  Gtk::Button& drawButton() { return *draw_; }
  Gtk::Button& undoButton() { return *undo_; }
  Gtk::Button& clearButton() { return *clear_; }
  const std::vector<ColorSelectionIconButton*>& colorButtons() const { return colors_; }

 private:
  ControlsColumnActions actions_;
  Gtk::Button* close_;
  Gtk::Button* navigate_;
  Gtk::Button* draw_;
  Gtk::Button* undo_;
  Gtk::Button* clear_;
  std::vector<ColorSelectionIconButton*> colors_;
};
