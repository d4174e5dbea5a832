#pragma once

#include <functional>
#include <vector>

#include "feedback_overlay/user_feedback.hpp"
#include "pkg_core/async/future.hpp"

// Shows and hides the overlay; holds the callback of the last show.
class FeedbackController {
 public:
  // Completes once the feedback is dealt with: true when it went out, false when it did not and
  // the user was told (the overlay then stays as it is, with the drawing and the text).
  using Callback = std::function<vx::Future<bool>(const UserFeedback&)>;
  using Listener = std::function<void()>;

  void show(Callback callback);
  // The stored callback stays.
  void hide();

  bool visible() const { return visible_; }
  const Callback& feedbackCallback() const { return callback_; }
  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void notify();

  bool visible_ = false;
  Callback callback_;
  std::vector<Listener> listeners_;
};
