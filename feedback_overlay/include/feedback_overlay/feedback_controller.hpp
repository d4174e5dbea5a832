#pragma once

#include <functional>
#include <vector>

#include "feedback_overlay/user_feedback.hpp"

// Shows and hides the overlay; holds the callback of the last show.
class FeedbackController {
 public:
  using Callback = std::function<void(const UserFeedback&)>;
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
