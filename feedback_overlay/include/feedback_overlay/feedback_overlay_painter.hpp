#pragma once

#include <cairo.h>

#include <functional>

#include "feedback_overlay/feedback_layout.hpp"
#include "feedback_overlay/feedback_sheet_geometry.hpp"
#include "feedback_overlay/feedback_theme_data.hpp"
#include "feedback_overlay/painter_controller.hpp"

// Paints one frame of the overlay layer: the theme's background, the application (always drawn
// at full screen size, scaled about its centre and clipped with rounded corners), the strokes
// while painting is active, the card of the controls column and the sheet panel with its handle.
struct FeedbackOverlayFrame {
  ScreenMetrics screen;
  FeedbackLayout layout;
  double animationProgress = 0;
  double sheetProgress = 0;
  bool paintingActive = false;
  std::function<void(cairo_t*)> paintApplication;  // at the screen size, top left at 0,0
  const PathHistory* strokes = nullptr;
};

void paintFeedbackOverlay(cairo_t* cr, const FeedbackOverlayFrame& frame,
                          const FeedbackThemeData& theme);
