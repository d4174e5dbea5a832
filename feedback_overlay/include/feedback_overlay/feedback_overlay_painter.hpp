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

// Where the application lands in the overlay layer: a point (x, y) of the unscaled application
// shows at (centreX + (x - Sw/2)·scale, centreY + (y - Sh/2)·scale), clipped to a rectangle of
// the application's size with corners of `cornerRadius`.
struct ApplicationTransform {
  double centreX = 0, centreY = 0, scale = 1, cornerRadius = 0;
};
ApplicationTransform applicationTransform(const FeedbackOverlayFrame& frame);

void paintFeedbackOverlay(cairo_t* cr, const FeedbackOverlayFrame& frame,
                          const FeedbackThemeData& theme);
