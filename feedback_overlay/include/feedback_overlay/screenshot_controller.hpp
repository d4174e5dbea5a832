#pragma once

#include <cairo.h>

#include <functional>
#include <stdexcept>
#include <string>

// Captures the application area with the drawing as a PNG image.
class ScreenshotController {
 public:
  // Draws the capture boundary's content at its logical size onto a canvas.
  struct Boundary {
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> paint;
  };
  using ErrorHandler = std::function<void(const std::string&)>;

  // The overlay sets the boundary while its application area exists.
  void setBoundary(Boundary boundary) { boundary_ = std::move(boundary); }
  void clearBoundary() { boundary_ = {}; }

  // PNG bytes of the boundary at `pixelRatio` device pixels per logical pixel. Without a
  // boundary the error goes to `onError` and a std::runtime_error("Could not take screenshot")
  // is thrown.
  std::string capture(double pixelRatio, const ErrorHandler& onError = {}) const;

 private:
  Boundary boundary_;
};
