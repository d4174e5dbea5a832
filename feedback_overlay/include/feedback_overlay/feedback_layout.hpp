#pragma once

// Geometry of the overlay layer, in logical pixels.
struct FeedbackRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FeedbackRect&) const = default;
};

struct ScreenMetrics {
  double width = 0, height = 0;
  double topInset = 0, bottomInset = 0;
};

// Where the application area, the controls column and the sheet go for animation progress p.
struct FeedbackLayout {
  bool showsFeedback = false;
  FeedbackRect screenshot;
  FeedbackRect controls;
  FeedbackRect sheet;
};

class FeedbackLayoutDelegate {
 public:
  static constexpr double sheetFraction = 0.25;

  FeedbackLayoutDelegate(bool showsFeedback, ScreenMetrics screen, double animationProgress)
      : showsFeedback_(showsFeedback), screen_(screen), p_(animationProgress) {}

  double screenshotFraction() const {
    return 1 - sheetFraction - screen_.topInset / screen_.height;
  }
  double screenshotHeight() const { return screenshotFraction() * screen_.height; }

  // `width` x `height` is the layer's own size; the controls column and the sheet are given as
  // the sizes they take within the limits the layout offers.
  FeedbackLayout performLayout(double width, double height, double controlsWidth,
                               double controlsHeight, double sheetHeight) const;

 private:
  bool showsFeedback_;
  ScreenMetrics screen_;
  double p_;
};

// The show/hide curve: cubic Bezier (0.47, 0), (0.745, 0.715).
double easeInSine(double t);

// Scale about the centre for the application while the overlay shows (1 at p = 0).
inline double scaleAndClipScale(double scale, double progress) {
  return 1 - (1 - scale) * progress;
}
inline double scaleAndClipRadius(double progress) { return 20 * progress; }
// Scale and opacity of the picture and the column while the sheet is expanded by q.
inline double scaleAndFadeScale(double q) { return 1.0 - 0.3 * q; }
inline double scaleAndFadeOpacity(double q, double minOpacity) {
  return 1.0 - (1.0 - minOpacity) * q;
}
