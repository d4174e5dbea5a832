#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "feedback_overlay/feedback_theme_data.hpp"

struct PainterPoint {
  double x = 0;
  double y = 0;
};

// Outline only, round ends, anti-aliased.
struct Pen {
  FeedbackColor color = 0xFF000000;
  double width = 1.0;
};

// The strokes of the drawing. Pens are shared: a stroke keeps the pen current at its start.
class PathHistory {
 public:
  struct Stroke {
    std::vector<PainterPoint> path;
    std::shared_ptr<const Pen> pen;
  };

  void add(PainterPoint point);
  void updateCurrent(PainterPoint point);
  void endCurrent() { inStroke_ = false; }
  void undo();
  void clear();
  // Oldest first, so newer strokes lie over older ones.
  void draw(cairo_t* canvas) const;

  void setPen(std::shared_ptr<const Pen> pen) { currentPen_ = std::move(pen); }
  const std::vector<Stroke>& strokes() const { return strokes_; }
  bool inStroke() const { return inStroke_; }

 private:
  std::vector<Stroke> strokes_;
  std::shared_ptr<const Pen> currentPen_ = std::make_shared<Pen>();
  bool inStroke_ = false;
};

// The drawing's controller: pen colour and width, undo and clear; listeners hear every change.
class PainterController {
 public:
  using Listener = std::function<void()>;

  FeedbackColor drawColor() const { return drawColor_; }
  double thickness() const { return thickness_; }
  void setDrawColor(FeedbackColor color);
  void setThickness(double thickness);

  void undo();
  void clear();

  // Drag steps of the surface, in the application's unscaled coordinates.
  void dragStart(PainterPoint point);
  void dragUpdate(PainterPoint point);
  void dragEnd();

  const PathHistory& history() const { return history_; }
  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void updatePaint();
  void notify();

  FeedbackColor drawColor_ = 0xFF000000;
  double thickness_ = 1.0;
  PathHistory history_;
  std::vector<Listener> listeners_;
};

// The overlay's painter: 5 wide, red.
std::unique_ptr<PainterController> makeFeedbackPainterController();
