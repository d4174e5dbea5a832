#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "feedback_overlay/back_button_interceptor.hpp"
#include "feedback_overlay/feedback_controller.hpp"
#include "feedback_overlay/feedback_mode.hpp"
#include "feedback_overlay/feedback_sheet_geometry.hpp"
#include "feedback_overlay/painter_controller.hpp"
#include "feedback_overlay/screenshot_controller.hpp"

// The behaviour of the overlay layer: mode, show/hide direction, sheet progress, the actions of
// the controls column, back requests and the submission. The drawing of it lies elsewhere.
class FeedbackOverlayState {
 public:
  struct Hooks {
    std::function<void()> hideKeyboard;
    std::function<void(std::chrono::milliseconds)> wait;  // the pause before the capture
    ScreenshotController::ErrorHandler reportError;       // the global error handler
  };

  FeedbackOverlayState(FeedbackController& controller, double screenshotPixelRatio, Hooks hooks,
                       FeedbackMode initialMode = FeedbackMode::draw);
  ~FeedbackOverlayState();
  FeedbackOverlayState(const FeedbackOverlayState&) = delete;
  FeedbackOverlayState& operator=(const FeedbackOverlayState&) = delete;

  // The root handed a new `visible` down: back to the initial mode, animate towards it.
  void renew(bool visible);
  // The target of the show/hide animation: 1 while shown, 0 while hidden.
  double animationTarget() const { return animationTarget_; }
  bool paintingActive() const { return mode_ == FeedbackMode::draw && visible_; }

  FeedbackMode mode() const { return mode_; }
  double sheetProgress() const { return sheetProgress_; }
  PainterController& painter() { return *painter_; }
  ScreenshotController& screenshots() { return screenshots_; }

  // Controls column.
  void chooseColor(FeedbackColor color);
  void undo();
  void chooseMode(FeedbackMode mode);
  void close();
  void clear();

  // The sheet: created while the overlay is shown or animating, it registers its own back handler.
  void openSheet(const FeedbackSheetGeometry& geometry);
  void closeSheet();
  void setSheetExtent(double extent);
  double sheetExtent() const { return sheetExtent_; }

  // Captures and hands the feedback to the callback; once that has completed with true, hides
  // and clears the drawing. Throws when the capture fails; the overlay then stays as it was, as
  // it does when the callback completes with false or an error (which goes to the uncaught-error
  // handler).
  void submit(const std::string& text);

  bool backButtonIntercept();

 private:
  bool sheetBack();
  void hideKeyboard();

  FeedbackController& controller_;
  double pixelRatio_;
  Hooks hooks_;
  FeedbackMode initialMode_;
  FeedbackMode mode_;
  bool visible_ = false;
  double animationTarget_ = 0;
  double sheetProgress_ = 0;
  double sheetExtent_ = 0;
  std::unique_ptr<FeedbackSheetGeometry> sheet_;
  std::unique_ptr<PainterController> painter_ = makeFeedbackPainterController();
  ScreenshotController screenshots_;
  BackButtonInterceptor::Id backId_;
  BackButtonInterceptor::Id sheetBackId_ = 0;
  // A callback may complete after the overlay has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
