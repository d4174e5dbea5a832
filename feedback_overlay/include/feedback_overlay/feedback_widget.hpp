#pragma once

#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <string>

#include "feedback_overlay/controls_column.hpp"
#include "feedback_overlay/feedback_bottom_sheet.hpp"
#include "feedback_overlay/feedback_overlay_state.hpp"
#include "feedback_overlay/paint_on_child.hpp"
#include "feedback_overlay/screenshot.hpp"

struct FeedbackWidgetOptions {
  FeedbackMode initialMode = FeedbackMode::draw;
  double screenshotPixelRatio = 3.0;
  FeedbackSheetBuilder sheetBuilder = simpleFeedbackBuilder;
  // The application's global error handler, told when a capture finds no boundary.
  ScreenshotController::ErrorHandler reportError;
};

// The overlay layer: the application (as the capture boundary's layer) shrinks into a framed
// picture in 300 ms while the controls column and the description sheet come in; hiding runs
// the same way back. While hidden the application is drawn and works as without the layer.
class FeedbackWidget : public Gtk::Overlay {
 public:
  static constexpr double kAnimationMs = 300;

  // `context` provides the overlay's theme and texts (see FeedbackTheme, FeedbackLocalization).
  FeedbackWidget(const VXContext& context, FeedbackController& controller, Gtk::Widget& wrappedApp,
                 FeedbackWidgetOptions options = {});
  ~FeedbackWidget() override;

  // The root hands down the controller's `visible`: back to the initial mode, animate towards it.
  void setVisible(bool visible);
  // A new theme or new texts: the colours at once, the texts at the controls' next show.
  void setContext(const VXContext& context);

  // Starts a submission: the keyboard is hidden, 200 ms later the picture is captured and
  // handed on with the text; a failed capture or callback reaches the event loop's handler.
  void submit(const std::string& text);

  double animationProgress() const;
  bool showsFeedback() const { return raw_ > 0; }
  FeedbackOverlayState& state() { return *state_; }
  ControlsColumn* controls() { return controls_; }
  FeedbackBottomSheet* sheet() { return sheet_; }
  StringFeedback* description() { return description_; }
  PaintOnChild& paintOnChild() { return *paintOnChild_; }
  Screenshot& screenshot() { return *screenshot_; }
  FeedbackOverlayFrame frame() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  bool childPosition(Gtk::Widget* child, Gdk::Rectangle& allocation);
  void startAnimation();
  void createControls();
  void discardControls();
  void refresh();
  void hideKeyboard();
  void finishSubmit(const std::string& text);
  FeedbackLayout layoutNow() const;

  VXContext context_;
  FeedbackController& controller_;
  FeedbackWidgetOptions options_;
  std::unique_ptr<FeedbackOverlayState> state_;
  PaintOnChild* paintOnChild_ = nullptr;
  Screenshot* screenshot_ = nullptr;
  ControlsColumn* controls_ = nullptr;
  FeedbackBottomSheet* sheet_ = nullptr;
  StringFeedback* description_ = nullptr;
  double raw_ = 0;  // the animation's raw value, 0..1
  guint tick_ = 0;
  gint64 lastFrame_ = 0;
  std::vector<sigc::connection> pending_;
};
