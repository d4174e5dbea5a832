/*
 * Keeps the overlay's mode, animation target and sheet position, and turns user actions into calls
 * on the painter and the controller. Two back-button handlers go to the shared interceptor: one
 * for the object's lifetime, one while a sheet is open. Both capture this, so they are removed
 * before the state goes.
 */
#include "feedback_overlay/feedback_overlay_state.hpp"

#include <stdexcept>

FeedbackOverlayState::FeedbackOverlayState(FeedbackController& controller,
                                           double screenshotPixelRatio, Hooks hooks,
                                           FeedbackMode initialMode)
    : controller_(controller),
      pixelRatio_(screenshotPixelRatio),
      hooks_(std::move(hooks)),
      initialMode_(initialMode),
      mode_(initialMode) {
  backId_ = BackButtonInterceptor::instance().add([this] { return backButtonIntercept(); });
}

FeedbackOverlayState::~FeedbackOverlayState() {
  closeSheet();
  BackButtonInterceptor::instance().remove(backId_);
}

void FeedbackOverlayState::renew(bool visible) {
  mode_ = initialMode_;
  // The target moves on a change of visibility alone; renew(true) while shown just puts the mode
  // back to the initial one.
  if (!visible_ && visible) animationTarget_ = 1;
  if (visible_ && !visible) {
    animationTarget_ = 0;
    sheetProgress_ = 0;
  }
  visible_ = visible;
}

void FeedbackOverlayState::hideKeyboard() {
  if (hooks_.hideKeyboard) hooks_.hideKeyboard();
}

void FeedbackOverlayState::chooseColor(FeedbackColor color) {
  hideKeyboard();
  painter_->setDrawColor(color);
}

void FeedbackOverlayState::undo() {
  hideKeyboard();
  painter_->undo();
}

void FeedbackOverlayState::chooseMode(FeedbackMode mode) {
  hideKeyboard();
  mode_ = mode;
}

void FeedbackOverlayState::close() {
  hideKeyboard();
  controller_.hide();
}

void FeedbackOverlayState::clear() {
  hideKeyboard();
  painter_->clear();
}

void FeedbackOverlayState::openSheet(const FeedbackSheetGeometry& geometry) {
  // Drops an earlier sheet first, so its back handler is not left registered under a lost id.
  closeSheet();
  sheet_ = std::make_unique<FeedbackSheetGeometry>(geometry);
  sheetExtent_ = geometry.collapsedFraction();
  sheetBackId_ = BackButtonInterceptor::instance().add([this] { return sheetBack(); }, 0);
}

void FeedbackOverlayState::closeSheet() {
  if (!sheet_) return;
  BackButtonInterceptor::instance().remove(sheetBackId_);
  sheet_.reset();
}

void FeedbackOverlayState::setSheetExtent(double extent) {
  if (!sheet_) return;
  sheetExtent_ = extent;
  sheetProgress_ = sheet_->progress(extent);
}

bool FeedbackOverlayState::sheetBack() {
  // A collapsed sheet lets the press pass; a raised one takes it and drops back to the collapsed
  // extent.
  if (sheetProgress_ == 0 || !sheet_) return false;
  sheetExtent_ = sheet_->collapsedFraction();
  sheetProgress_ = 0;
  return true;
}

void FeedbackOverlayState::submit(const std::string& text) {
  const FeedbackController::Callback callback = controller_.feedbackCallback();
  if (!callback) throw std::logic_error("feedback submitted without a callback");
  hideKeyboard();
  // An empty wait hook skips the pause, as with FeedbackWidget, which has already waited on a
  // timer.
  if (hooks_.wait) hooks_.wait(std::chrono::milliseconds(200));
  const std::string png = screenshots_.capture(pixelRatio_, hooks_.reportError);
  std::weak_ptr<bool> alive = alive_;
  callback(UserFeedback{text, png})
      .then([this, alive](bool sent) {
        // The answer may come after this object is gone, so the token is tested before a member is
        // touched. A failed send keeps the overlay and the drawing.
        if (!alive.lock() || !sent) return;
        controller_.hide();
        painter_->clear();
      })
      .catchError([](std::exception_ptr error) { vx::reportUncaughtError(error); });
}

bool FeedbackOverlayState::backButtonIntercept() {
  if (mode_ != FeedbackMode::draw || !controller_.visible()) return false;
  // With two strokes drawn, two presses undo them and the third hides the overlay.
  if (!painter_->history().strokes().empty()) {
    painter_->undo();
  } else {
    controller_.hide();
  }
  return true;
}
