/*
 * Takes a capture through the whole round trip: strokes and a plain page are painted by a boundary
 * callback, encoded as PNG, decoded again by cairo and probed at chosen pixels. The decoder pulls
 * its input through Reader, whose offset moves on with each read. A second case captures without a
 * boundary and expects both the reported message and the exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "feedback_overlay/painter_controller.hpp"
#include "feedback_overlay/screenshot_controller.hpp"

namespace {

struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
};

// Cairo expects exactly the requested length, so a request past the end is an error and not a
// short read.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes.data() + r->at, length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Rows are stepped by stride because cairo may pad them. The top byte is alpha or unused,
// depending on the decoded format, so callers mask it off.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// A 1280 x 720 "application" (white with a blue box) with strokes drawn over it, captured at
// pixel ratio 3: the image is at full size and the strokes sit where they were drawn.
TEST(FeedbackCapture, ApplicationWithStrokesAtPixelRatio) {
  auto painter = makeFeedbackPainterController();
  painter->dragStart({100, 100});
  painter->dragUpdate({300, 100});
  painter->dragEnd();
  painter->setDrawColor(0xFF4CAF50);
  painter->dragStart({100, 200});
  painter->dragUpdate({300, 200});
  painter->dragEnd();

  ScreenshotController screenshots;
  screenshots.setBoundary({1280, 720, [&](cairo_t* cr) {
                             cairo_set_source_rgb(cr, 1, 1, 1);
                             cairo_paint(cr);
                             cairo_set_source_rgb(cr, 0, 0, 1);
                             cairo_rectangle(cr, 1000, 500, 100, 100);
                             cairo_fill(cr);
                             // Drawn last so the strokes lie over the page.
                             painter->history().draw(cr);
                           }});
  const std::string png = screenshots.capture(3.0);
  std::ofstream("feedback_capture.png", std::ios::binary) << png;

  Reader reader{png};
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> image(
      cairo_image_surface_create_from_png_stream(readBytes, &reader), cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 3840);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 2160);
  // Probes are in image pixels: (600, 300) is (200, 100) times 3, the middle of the first stroke.
  EXPECT_EQ(pixel(image.get(), 600, 300) & 0xFFFFFF, 0xF44336u);    // first stroke stays red
  EXPECT_EQ(pixel(image.get(), 600, 600) & 0xFFFFFF, 0x4CAF50u);    // later stroke green
  EXPECT_EQ(pixel(image.get(), 3150, 1650) & 0xFFFFFF, 0x0000FFu);  // application content
  // Row 312 lies 12 px from the stroke's centre line at 300 and is page; row 306 lies 6 px away
  // and is stroke.
  EXPECT_EQ(pixel(image.get(), 600, 312) & 0xFFFFFF, 0xFFFFFFu);  // 5 wide: 7.5 px each side at 3x
  EXPECT_EQ(pixel(image.get(), 600, 306) & 0xFFFFFF, 0xF44336u);
}

TEST(FeedbackCapture, MissingBoundaryIsReportedAndFails) {
  ScreenshotController screenshots;
  std::string reported;
  try {
    screenshots.capture(3.0, [&](const std::string& e) { reported = e; });
    // Reached only if capture returns instead of throwing.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Could not take screenshot");
  }
  EXPECT_EQ(reported, "_containerKey.currentContext is null. Thus we can't create a screenshot");
}

}  // namespace
