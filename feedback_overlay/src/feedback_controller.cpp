/*
 * Holds the visibility of the feedback and the callback for it. State is set before notify runs,
 * so listeners already read the new values.
 */
#include "feedback_overlay/feedback_controller.hpp"

#include "feedback_overlay/feedback_mode.hpp"

std::string toString(FeedbackMode mode) {
  return mode == FeedbackMode::draw ? "FeedbackMode.draw" : "FeedbackMode.navigate";
}

void FeedbackController::show(Callback callback) {
  visible_ = true;
  callback_ = std::move(callback);
  notify();
}

void FeedbackController::hide() {
  visible_ = false;
  notify();
}

void FeedbackController::notify() {
  for (const auto& listener : listeners_) listener();
}
