/*
 * Paints complete overlay frames into an in-memory 1280 x 720 cairo image, without a window, and
 * checks single pixels. Frame prepares one stroke through the middle of the application; its
 * paint() lays out the overlay for a given progress, draws it over a plain green page, saves a PNG
 * and returns the surface, which Frame goes on owning.
 */
#include <gtest/gtest.h>

#include <memory>

#include "feedback_overlay/feedback_overlay_painter.hpp"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

struct Frame {
  // Declared with its deleter, so the returned raw pointer is valid only as long as its Frame.
  Surface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 720),
                  cairo_surface_destroy};
  PainterController painter;

  Frame() {
    painter.setThickness(10);
    painter.setDrawColor(0xFFF44336);
    painter.dragStart({600, 360});
    painter.dragUpdate({680, 360});
    painter.dragEnd();
  }

  cairo_surface_t* paint(bool shown, double p, bool painting, const char* png) {
    const ScreenMetrics screen{1280, 720, 0, 0};
    FeedbackOverlayFrame frame{
        screen,
        FeedbackLayoutDelegate(shown, screen, p).performLayout(1280, 720, 60, 300, 180),
        p,
        0,
        painting,
        [](cairo_t* cr) {
          cairo_set_source_rgb(cr, 0, 0.5, 0);
          cairo_paint(cr);
        },
        &painter.history()};
    cairo_t* cr = cairo_create(surface.get());
    paintFeedbackOverlay(cr, frame, FeedbackThemeData());
    cairo_destroy(cr);
    // Pending drawing has to be flushed before pixel() reads the image memory directly.
    cairo_surface_flush(surface.get());
    cairo_surface_write_to_png(surface.get(), png);
    return surface.get();
  }
};

TEST(FeedbackOverlayFrame, HiddenLeavesTheApplicationUntouched) {
  Frame f;
  cairo_surface_t* s = f.paint(false, 0, false, "overlay_hidden.png");
  for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 360}}) {
    EXPECT_EQ(pixel(s, x, y), 0x008000u) << x << "," << y;  // square corners, no strokes
  }
}

TEST(FeedbackOverlayFrame, ShownScalesTheApplicationAndAddsSheetAndControls) {
  Frame f;
  cairo_surface_t* s = f.paint(true, 1, true, "overlay_shown.png");
  EXPECT_EQ(pixel(s, 200, 270), 0x008000u);   // application, scaled
  EXPECT_EQ(pixel(s, 50, 270), 0x9E9E9Eu);    // background beside it
  EXPECT_EQ(pixel(s, 640, 710), 0xFAFAFAu);   // collapsed sheet in the lowest 180 px
  EXPECT_EQ(pixel(s, 1, 541), 0x9E9E9Eu);     // its rounded top-left corner
  // The picture starts at x = (1280 - 960 - 60) / 2 = 130 and is scaled by 0.75, so the centre
  // (640, 360) lands at (130 + 480, 270).
  EXPECT_EQ(pixel(s, 610, 270), 0xF44336u);   // stroke at the application's centre
  EXPECT_EQ(pixel(s, 1120, 270), 0xFAFAFAu);  // the controls column's card

  // A new Frame gives a blank surface, so the stroke painted above cannot show through.
  Frame navigate;
  cairo_surface_t* n = navigate.paint(true, 1, false, "overlay_navigate.png");
  EXPECT_EQ(pixel(n, 610, 270), 0x008000u);  // strokes hidden while navigating
}

}  // namespace
