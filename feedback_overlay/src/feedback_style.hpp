/*
 * Supplies the colour text for style rules, with alpha divided by 255 and printed to three
 * decimals.
 */
#pragma once

#include <cstdio>
#include <string>

#include "feedback_overlay/feedback_theme_data.hpp"

// A colour 0xAARRGGBB as CSS.
inline std::string feedbackCssColor(FeedbackColor c) {
  char text[48];
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (c >> 16) & 0xFF, (c >> 8) & 0xFF,
                c & 0xFF, ((c >> 24) & 0xFF) / 255.0);
  return text;
}
