/*
 * Keeps the application in an offscreen GDK window and shows its picture in a window of its own.
 * With feedback off the layer is copied 1:1; otherwise the application is painted afresh, scaled
 * into the overlay's frame. Pointer positions go through the inverse of that scaling, so the small
 * picture still takes input. The controller receives a boundary with size and paint function,
 * renewed on allocation, from which captures are drawn. The offscreen window exists from
 * on_realize to on_unrealize.
 */
#include "feedback_overlay/screenshot.hpp"

#include <gtk/gtk.h>

#include <algorithm>

Screenshot::Screenshot(Gtk::Widget& child, ScreenshotController& controller, FrameSource frame,
                       std::function<const FeedbackThemeData&()> theme)
    : controller_(controller), frame_(std::move(frame)), theme_(std::move(theme)) {
  // The widget brings its own window, so on_realize has to create it.
  set_has_window(true);
  add(child);
  // GTK sends this event when something is drawn into the offscreen window.
  g_signal_connect(gobj(), "damage-event", G_CALLBACK(damage), this);
  // The size is 0 by 0 until the first allocation supplies the real one.
  controller_.setBoundary({0, 0, [this](cairo_t* cr) { paintChild(cr); }});
}

// The owner of the controller clears the boundary: it may go before this widget.
Screenshot::~Screenshot() = default;

void Screenshot::on_add(Gtk::Widget* widget) {
  // The child draws into the offscreen layer once there is one.
  if (offscreen_ != nullptr) gtk_widget_set_parent_window(widget->gobj(), offscreen_);
  Gtk::Bin::on_add(widget);
}

void Screenshot::paintChild(cairo_t* cr) const {
  const Gtk::Widget* child = get_child();
  // An unrealized child cannot be drawn yet, so the canvas is left untouched.
  if (child == nullptr || !child->get_realized()) return;
  paintWindowBackground(cr);
  // Drawn afresh (vector) at whatever scale the canvas has, so a capture at 3x stays sharp.
  gtk_widget_draw(const_cast<GtkWidget*>(child->gobj()), cr);
}

void Screenshot::paintWindowBackground(cairo_t* cr) const {
  // The layer has no window behind it: the window's own background goes under the application.
  const Gtk::Widget* child = get_child();
  GtkWidget* top = gtk_widget_get_toplevel(const_cast<GtkWidget*>(GTK_WIDGET(gobj())));
  gtk_render_background(gtk_widget_get_style_context(top), cr, 0, 0, child->get_allocated_width(),
                        child->get_allocated_height());
}

// Maps a point of this widget to the application by undoing the scaling about the picture's
// centre. With a screen of 800 by 600, scale 0.5 and centre (300, 200), the point (350, 200)
// becomes (500, 300).
void Screenshot::toChild(double x, double y, double& cx, double& cy) const {
  const FeedbackOverlayFrame f = frame_();
  const ApplicationTransform t = applicationTransform(f);
  cx = (x - t.centreX) / t.scale + f.screen.width / 2;
  cy = (y - t.centreY) / t.scale + f.screen.height / 2;
}

// The exact inverse of toChild, so the two must change together: (500, 300) in the same example
// goes back to (350, 200).
void Screenshot::fromChild(double cx, double cy, double& x, double& y) const {
  const FeedbackOverlayFrame f = frame_();
  const ApplicationTransform t = applicationTransform(f);
  x = t.centreX + (cx - f.screen.width / 2) * t.scale;
  y = t.centreY + (cy - f.screen.height / 2) * t.scale;
}

// GDK asks here which offscreen window lies under the pointer. Points that fall outside the
// application after mapping return null and stay with this widget's own window.
GdkWindow* Screenshot::pickEmbeddedChild(GdkWindow*, double x, double y, Screenshot* self) {
  const Gtk::Widget* child = self->get_child();
  if (child == nullptr || !child->get_visible()) return nullptr;
  double cx = 0, cy = 0;
  self->toChild(x, y, cx, cy);
  const Gtk::Allocation a = child->get_allocation();
  if (cx >= 0 && cy >= 0 && cx < a.get_width() && cy < a.get_height()) return self->offscreen_;
  return nullptr;
}

void Screenshot::toEmbedder(GdkWindow*, double cx, double cy, double* x, double* y,
                            Screenshot* self) {
  self->fromChild(cx, cy, *x, *y);
}

void Screenshot::fromEmbedder(GdkWindow*, double x, double y, double* cx, double* cy,
                              Screenshot* self) {
  self->toChild(x, y, *cx, *cy);
}

gboolean Screenshot::damage(GtkWidget*, GdkEvent* event, Screenshot* self) {
  // Anything drawn in the layer changes the picture: while the application shows as it is,
  // only the part that changed.
  if (self->showsLayerAsIs() && event != nullptr && event->type == GDK_DAMAGE) {
    // Shown as it is, the layer has the same coordinates as this widget, so the damaged area is
    // used without mapping. In the other case it would lie elsewhere, and the whole widget is
    // redrawn.
    const GdkRectangle& area = event->expose.area;
    self->queue_draw_area(area.x, area.y, area.width, area.height);
  } else {
    self->queue_draw();
  }
  return TRUE;
}

// True when the picture would match the layer pixel for pixel: feedback and painting off, scale 1,
// square corners and the centre in the middle of the screen. damage and on_draw both rely on it.
bool Screenshot::showsLayerAsIs() const {
  const FeedbackOverlayFrame f = frame_();
  if (f.layout.showsFeedback || f.paintingActive) return false;
  const ApplicationTransform t = applicationTransform(f);
  return t.scale == 1.0 && t.cornerRadius == 0 && t.centreX == f.screen.width / 2 &&
         t.centreY == f.screen.height / 2;
}

void Screenshot::on_realize() {
  // The base on_realize is not called, so the realized flag and the window are set by hand.
  set_realized(true);
  const Gtk::Allocation a = get_allocation();
  const int events = gtk_widget_get_events(GTK_WIDGET(gobj())) | GDK_EXPOSURE_MASK |
                     GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                     GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                     GDK_LEAVE_NOTIFY_MASK;

  GdkWindowAttr attributes{};
  attributes.x = a.get_x();
  attributes.y = a.get_y();
  attributes.width = a.get_width();
  attributes.height = a.get_height();
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.event_mask = events;
  attributes.visual = gtk_widget_get_visual(GTK_WIDGET(gobj()));
  attributes.wclass = GDK_INPUT_OUTPUT;
  GdkWindow* window = gdk_window_new(gtk_widget_get_parent_window(GTK_WIDGET(gobj())), &attributes,
                                     GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_set_window(GTK_WIDGET(gobj()), window);
  gtk_widget_register_window(GTK_WIDGET(gobj()), window);
  // Together with the to-embedder and from-embedder handlers below, this lets GDK route pointer
  // events into the layer.
  g_signal_connect(window, "pick-embedded-child", G_CALLBACK(pickEmbeddedChild), this);

  // The same attributes serve for the layer, now placed at its own origin and sized after the
  // child.
  attributes.window_type = GDK_WINDOW_OFFSCREEN;
  attributes.x = 0;
  attributes.y = 0;
  if (Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    const Gtk::Allocation ca = child->get_allocation();
    // A child not yet allocated may report less than 1, and a GDK window needs at least 1 by 1.
    attributes.width = std::max(1, ca.get_width());
    attributes.height = std::max(1, ca.get_height());
  }
  offscreen_ = gdk_window_new(gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(gobj()))),
                              &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_register_window(GTK_WIDGET(gobj()), offscreen_);
  // Must happen before the child is realized, or its windows would be created under another
  // parent.
  if (Gtk::Widget* child = get_child()) gtk_widget_set_parent_window(child->gobj(), offscreen_);
  // Ties the layer to the visible window, whose coordinates the two handlers translate to and
  // from.
  gdk_offscreen_window_set_embedder(offscreen_, window);
  g_signal_connect(offscreen_, "to-embedder", G_CALLBACK(toEmbedder), this);
  g_signal_connect(offscreen_, "from-embedder", G_CALLBACK(fromEmbedder), this);
  gdk_window_show(offscreen_);
}

void Screenshot::on_unrealize() {
  // The layer is not the widget's main window, so the base class does not destroy it; it is
  // unregistered and destroyed here first.
  gtk_widget_unregister_window(GTK_WIDGET(gobj()), offscreen_);
  gdk_window_destroy(offscreen_);
  // on_add and on_draw take null to mean there is no layer.
  offscreen_ = nullptr;
  Gtk::Bin::on_unrealize();
}

void Screenshot::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // With no visible child the widget asks for no space.
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
  }
}

void Screenshot::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_height(minimum, natural);
  }
}

void Screenshot::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (get_realized()) {
    get_window()->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                              allocation.get_height());
  }
  // The application is always laid out at the full screen size, whatever its picture's size.
  Gtk::Allocation full(0, 0, allocation.get_width(), allocation.get_height());
  if (Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    if (get_realized())
      gdk_window_move_resize(offscreen_, 0, 0, full.get_width(), full.get_height());
    child->size_allocate(full);
  }
  // Captures use the boundary's size, so it is renewed with the allocation.
  controller_.setBoundary(
      {allocation.get_width(), allocation.get_height(), [this](cairo_t* cr) { paintChild(cr); }});
}

bool Screenshot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  // GTK calls this for the visible window and for the layer; the test tells the two apart.
  if (gtk_cairo_should_draw_window(c, get_window()->gobj())) {
    cairo_surface_t* layer =
        offscreen_ != nullptr ? gdk_offscreen_window_get_surface(offscreen_) : nullptr;
    if (layer != nullptr && showsLayerAsIs()) {
      // Feedback is not asked for: the application's own drawing, copied 1:1 where it changed.
      // It is drawn afresh only for feedback, where it is scaled.
      cairo_set_source_surface(c, layer, 0, 0);
      cairo_paint(c);
      return false;
    }
    // The frame is a local copy, completed with a painter for the application before it is drawn.
    FeedbackOverlayFrame frame = frame_();
    // Drawn afresh rather than copied from the layer, which may lag a frame behind.
    frame.paintApplication = [this](cairo_t* canvas) { paintChild(canvas); };
    paintFeedbackOverlay(c, frame, theme_());
  } else if (offscreen_ != nullptr && gtk_cairo_should_draw_window(c, offscreen_)) {
    // Drawing into the layer itself: background first, then the child, which produces the content
    // that the visible window copies.
    if (Gtk::Widget* child = get_child()) {
      paintWindowBackground(c);
      propagate_draw(*child, cr);
    }
  }
  return false;
}
