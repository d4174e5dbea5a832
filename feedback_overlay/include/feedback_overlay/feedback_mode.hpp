/*
 * Defines the overlay's two modes and their conversion to text.
 */
#pragma once

#include <string>

enum class FeedbackMode { draw, navigate };

// "FeedbackMode.draw", "FeedbackMode.navigate"
std::string toString(FeedbackMode mode);
