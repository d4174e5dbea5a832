#pragma once

#include <gtkmm/bin.h>

#include <functional>

#include "feedback_overlay/feedback_overlay_painter.hpp"
#include "feedback_overlay/screenshot_controller.hpp"

// The capture boundary: its child (the application with the drawing surface) lives in a layer
// of its own, an offscreen window always laid out at the full size of this widget. The widget
// paints one overlay frame around it, showing the layer scaled and clipped, and maps pointer
// input through the same transform, so the application stays operable inside its picture.
class Screenshot : public Gtk::Bin {
 public:
  using FrameSource = std::function<FeedbackOverlayFrame()>;

  // `frame` gives the current geometry; its `paintApplication` is filled in here.
  Screenshot(Gtk::Widget& child, ScreenshotController& controller, FrameSource frame,
             std::function<const FeedbackThemeData&()> theme);
  ~Screenshot() override;

  // Map between this widget's coordinates and the child's unscaled ones.
  void toChild(double x, double y, double& cx, double& cy) const;
  void fromChild(double cx, double cy, double& x, double& y) const;

 protected:
  void on_realize() override;
  void on_unrealize() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_add(Gtk::Widget* widget) override;

 private:
  static GdkWindow* pickEmbeddedChild(GdkWindow* window, double x, double y, Screenshot* self);
  static void toEmbedder(GdkWindow* offscreen, double cx, double cy, double* x, double* y,
                         Screenshot* self);
  static void fromEmbedder(GdkWindow* offscreen, double x, double y, double* cx, double* cy,
                           Screenshot* self);
  static gboolean damage(GtkWidget* widget, GdkEvent* event, Screenshot* self);
  // Whether the application shows unscaled and unclipped: no feedback asked for.
  bool showsLayerAsIs() const;
  void paintChild(cairo_t* cr) const;
  void paintWindowBackground(cairo_t* cr) const;

  ScreenshotController& controller_;
  FrameSource frame_;
  std::function<const FeedbackThemeData&()> theme_;
  GdkWindow* offscreen_ = nullptr;
};
