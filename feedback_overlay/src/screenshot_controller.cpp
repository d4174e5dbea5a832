/*
 * Paints the boundary's callback into an off-screen cairo image enlarged by the pixel ratio and
 * returns it as PNG bytes, throwing std::runtime_error when the boundary cannot be painted or
 * encoding fails.
 */
#include "feedback_overlay/screenshot_controller.hpp"

#include <cmath>
#include <memory>

namespace {

cairo_status_t appendBytes(void* target, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string ScreenshotController::capture(double pixelRatio, const ErrorHandler& onError) const {
  if (!boundary_.paint || boundary_.width <= 0 || boundary_.height <= 0) {
    if (onError) onError("_containerKey.currentContext is null. Thus we can't create a screenshot");
    throw std::runtime_error("Could not take screenshot");
  }
  // Rounding up keeps a fractional edge inside the image: a width of 10.5 at ratio 3 gives 31.5,
  // so 32 pixels.
  const int width = static_cast<int>(std::ceil(boundary_.width * pixelRatio));
  const int height = static_cast<int>(std::ceil(boundary_.height * pixelRatio));
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_scale(cr.get(), pixelRatio, pixelRatio);
  boundary_.paint(cr.get());
  cairo_surface_flush(surface.get());
  std::string png;
  // Cairo keeps errors on the surface, so a surface that could not be created is also reported
  // here.
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("Could not take screenshot");
  }
  return png;
}
