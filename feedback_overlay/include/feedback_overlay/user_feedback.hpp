#pragma once

#include <string>

// One submission: the description as typed and the PNG bytes of the screenshot.
struct UserFeedback {
  std::string text;
  std::string screenshot;
};
