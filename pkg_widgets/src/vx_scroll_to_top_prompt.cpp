#include "pkg_widgets/vx_scroll_to_top_prompt.hpp"

bool VXScrollToTopPrompt::onOffset(double offset) {
  const int direction = offset > last_ ? 1 : offset < last_ ? -1 : direction_;
  if (direction != direction_) {
    turn_ = last_;
    direction_ = direction;
  }
  last_ = offset;
  const double travelled = offset - turn_;
  if (direction < 0 && turn_ > 500 && -travelled > 200) shown_ = true;
  if (direction > 0 && travelled > 200) shown_ = false;
  // Near the top: within 200, or within 500 at the end of an upward scroll of more than 200.
  if (offset < 200 || (direction < 0 && -travelled > 200 && offset < 500)) shown_ = false;
  return shown_;
}
