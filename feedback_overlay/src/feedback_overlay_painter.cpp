/*
 * Paints one frame of the overlay from back to front: the background, the application with its
 * strokes and, while feedback shows, the controls panel and the sheet panel. It draws only the
 * panels' shapes, not the buttons or text on them. The application's position, scale and corner
 * radius come from applicationTransform, which depends on nothing but the frame.
 */
#include "feedback_overlay/feedback_overlay_painter.hpp"

#include <cmath>

namespace {

constexpr double kInset = 8;

// The colour is packed as alpha, red, green, blue from the highest byte down. The opacity
// multiplies its own alpha: 0xFF000000 at 0.5 is half-transparent black.
void setSource(cairo_t* cr, FeedbackColor c, double opacity = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0 * opacity);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double top, double bottom) {
  // The new sub-path keeps an earlier current point from being joined to the first arc. Cairo
  // links the four arcs with straight edges, and a radius of 0 leaves a square corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - top, y + top, top, -M_PI / 2, 0);
  cairo_arc(cr, x + w - bottom, y + h - bottom, bottom, 0, M_PI / 2);
  cairo_arc(cr, x + bottom, y + h - bottom, bottom, M_PI / 2, M_PI);
  cairo_arc(cr, x + top, y + top, top, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void paintApplication(cairo_t* cr, const FeedbackOverlayFrame& f) {
  const double sw = f.screen.width, sh = f.screen.height;
  const ApplicationTransform t = applicationTransform(f);
  cairo_save(cr);
  // The steps apply to a point in reverse: the screen's centre moves to the origin, is scaled
  // there and then lands on the target centre. The clip and the strokes below are therefore in
  // unscaled application coordinates.
  cairo_translate(cr, t.centreX, t.centreY);
  cairo_scale(cr, t.scale, t.scale);
  cairo_translate(cr, -sw / 2, -sh / 2);
  roundedRect(cr, 0, 0, sw, sh, t.cornerRadius, t.cornerRadius);
  cairo_clip(cr);
  // The group merges application and strokes into one picture before the opacity applies. Faded
  // one by one, the application would show through the strokes.
  cairo_push_group(cr);
  if (f.paintApplication) f.paintApplication(cr);
  if (f.paintingActive && f.strokes != nullptr) f.strokes->draw(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, scaleAndFadeOpacity(f.sheetProgress, 0.01));
  cairo_restore(cr);
}

}  // namespace

ApplicationTransform applicationTransform(const FeedbackOverlayFrame& f) {
  const FeedbackRect& area = f.layout.screenshot;
  // While feedback is hidden the progress counts as 0, whatever the animation says.
  const double p = f.layout.showsFeedback ? f.animationProgress : 0;
  // Inside the horizontal inset the application keeps its full size, centred, and is only
  // transformed, so it never lays itself out again while the overlay animates.
  const double inset = f.layout.showsFeedback ? kInset : 0;
  // An area 316 wide leaves 300 between the insets; on a screen 400 wide that passes 0.75 to
  // scaleAndClipScale.
  const double innerW = area.width - 2 * inset;
  const double scale =
      scaleAndClipScale(innerW / f.screen.width, p) * scaleAndFadeScale(f.sheetProgress);
  return {area.x + inset + innerW / 2, area.y + area.height / 2, scale, scaleAndClipRadius(p)};
}

void paintFeedbackOverlay(cairo_t* cr, const FeedbackOverlayFrame& f,
                          const FeedbackThemeData& theme) {
  cairo_save(cr);
  setSource(cr, theme.background);
  cairo_paint(cr);
  paintApplication(cr, f);
  if (f.layout.showsFeedback) {
    const FeedbackRect& c = f.layout.controls;
    const double scale = scaleAndFadeScale(f.sheetProgress);
    cairo_save(cr);
    // The origin moves to the panel's centre so that it scales about its middle. The inset is left
    // free on the left side only: a width of 68 gives a panel 60 wide.
    cairo_translate(cr, c.x + kInset + (c.width - kInset) / 2, c.y + c.height / 2);
    cairo_scale(cr, scale, scale);
    roundedRect(cr, -(c.width - kInset) / 2, -c.height / 2, c.width - kInset, c.height, 24, 24);
    setSource(cr, theme.feedbackSheetColor, scaleAndFadeOpacity(f.sheetProgress, 0.0));
    cairo_fill(cr);
    cairo_restore(cr);

    const FeedbackRect& s = f.layout.sheet;
    const double top = f.screen.topInset;
    // The strip above the panel, as high as the top inset, takes sheetProgress as its opacity:
    // unseen at 0, solid at 1.
    setSource(cr, theme.feedbackSheetColor, f.sheetProgress);
    cairo_rectangle(cr, s.x, s.y, s.width, top);
    cairo_fill(cr);
    roundedRect(cr, s.x, s.y + top, s.width, s.height - top,
                FeedbackSheetGeometry::topCornerRadius(f.sheetProgress), 0);
    setSource(cr, theme.feedbackSheetColor);
    cairo_fill(cr);
    // Drag handle: a 30 x 5 bar, 7.5 below the panel's top edge, centred.
    roundedRect(cr, s.x + s.width / 2 - 15, s.y + top + 7.5, 30, 5, 2.5, 2.5);
    setSource(cr, theme.dragHandleColor);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}
