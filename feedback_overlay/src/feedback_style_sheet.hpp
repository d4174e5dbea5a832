#pragma once

#include <string>

#include "feedback_overlay/feedback_theme_data.hpp"

// The overlay's own style sheet for the screen: the colours of its controls column and its sheet
// under one theme record. A switch of the theme loads it again; no control is rebuilt.
namespace FeedbackStyleSheet {

std::string generate(const FeedbackThemeData& theme);
void load(const FeedbackThemeData& theme);

}  // namespace FeedbackStyleSheet
