/*
 * Records freehand strokes and draws them with cairo. PainterController changes the PathHistory or
 * its pen and then notifies its listeners, who redraw. A stroke runs from add through
 * updateCurrent to endCurrent, and while it is open, a second start, undo and clear are ignored.
 */
#include "feedback_overlay/painter_controller.hpp"

namespace {

void setSource(cairo_t* cr, FeedbackColor c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0);
}

}  // namespace

void PathHistory::add(PainterPoint point) {
  // A second start during a stroke is dropped, so its points join the open one.
  if (inStroke_) return;
  inStroke_ = true;
  // A stroke starts with one point and so is never empty, which lets draw use front() unchecked.
  strokes_.push_back({{point}, currentPen_});
}

void PathHistory::updateCurrent(PainterPoint point) {
  if (!inStroke_) return;
  // The last stroke is the open one: undo and clear cannot remove it before it ends.
  strokes_.back().path.push_back(point);
}

void PathHistory::undo() {
  if (!inStroke_ && !strokes_.empty()) strokes_.pop_back();
}

void PathHistory::clear() {
  if (!inStroke_) strokes_.clear();
}

void PathHistory::draw(cairo_t* cr) const {
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& stroke : strokes_) {
    cairo_new_path(cr);
    cairo_move_to(cr, stroke.path.front().x, stroke.path.front().y);
    // A lone start point still shows as a dot with round ends.
    if (stroke.path.size() == 1) cairo_line_to(cr, stroke.path.front().x, stroke.path.front().y);
    // Starts at 1, since point 0 was the move_to.
    for (std::size_t i = 1; i < stroke.path.size(); ++i) {
      cairo_line_to(cr, stroke.path[i].x, stroke.path[i].y);
    }
    setSource(cr, stroke.pen->color);
    cairo_set_line_width(cr, stroke.pen->width);
    // Stroked one by one, as colour and width may differ between strokes.
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void PainterController::setDrawColor(FeedbackColor color) {
  drawColor_ = color;
  updatePaint();
}

void PainterController::setThickness(double thickness) {
  thickness_ = thickness;
  updatePaint();
}

void PainterController::updatePaint() {
  // A new pen replaces the old one instead of changing it; finished strokes share the old pen and
  // keep their colour and width.
  history_.setPen(std::make_shared<const Pen>(Pen{drawColor_, thickness_}));
  notify();
}

void PainterController::undo() {
  history_.undo();
  notify();
}

void PainterController::clear() {
  history_.clear();
  notify();
}

void PainterController::dragStart(PainterPoint point) {
  history_.add(point);
  notify();
}

void PainterController::dragUpdate(PainterPoint point) {
  history_.updateCurrent(point);
  notify();
}

void PainterController::dragEnd() {
  history_.endCurrent();
  notify();
}

void PainterController::notify() {
  // Runs synchronously, also when the history ignored the request, such as an undo with no
  // strokes.
  for (const auto& listener : listeners_) listener();
}

std::unique_ptr<PainterController> makeFeedbackPainterController() {
  auto controller = std::make_unique<PainterController>();
  // The setters install a pen each; the second carries both the width of 5 and the colour.
  controller->setThickness(5);
  controller->setDrawColor(0xFFF44336);
  return controller;
}
