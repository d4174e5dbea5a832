#pragma once

// When the prompt to go back to the top shows, from the scroll offsets a view passes through:
// it shows when a view scrolled more than 500 down is scrolled back up by more than 200, and
// hides again on a scroll down by more than 200 or near the top.
class VXScrollToTopPrompt {
 public:
  // Feeds the new offset; gives whether the prompt shows now.
  bool onOffset(double offset);
  void hide() { shown_ = false; }
  bool shown() const { return shown_; }

 private:
  double last_ = 0;
  // The offset where the current scroll direction began.
  double turn_ = 0;
  int direction_ = 0;
  bool shown_ = false;
};
