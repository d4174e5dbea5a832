#include "svg_graphic.hpp"

#include <cairo-pdf.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SvgGraphic SvgGraphic::render(const std::string& path) {
  // The SVG library registers its types with GLib once per process and cannot register them
  // again: it must stay loaded when the engine is unloaded and loaded again (one engine per play).
  static void* const pinned = dlopen("librsvg-2.so.2", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  (void)pinned;
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_file(path.c_str(), &error), g_object_unref);
  if (!handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw EngineError("Cannot read SVG file '" + path + "': " + why);
  }
  // Sizes in SVG units are CSS pixels; at 72 dpi one pixel is one point.
  rsvg_handle_set_dpi(handle.get(), 72);
  SvgGraphic graphic;
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    RsvgRectangle viewport{0, 0, 0, 0}, logical{}, ink{};
    if (rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, &viewport, &ink, &logical,
                                           nullptr)) {
      width = logical.x + logical.width;
      height = logical.y + logical.height;
    }
  }
  if (!(width > 0) || !(height > 0)) throw EngineError("SVG file '" + path + "' has no size");
  graphic.width = width;
  graphic.height = height;

  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendBytes, &graphic.pdf, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, width, height};
  gboolean drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!drawn || status != CAIRO_STATUS_SUCCESS) {
    std::string why = error ? error->message : cairo_status_to_string(status);
    if (error) g_error_free(error);
    throw EngineError("Cannot draw SVG file '" + path + "': " + why);
  }
  return graphic;
}

}  // namespace pdf_engine
