/*
 * Places the wrapped application, the controls column and the feedback sheet over one another and
 * animates between the plain and the feedback view. FeedbackOverlayState decides what should show;
 * setVisible and the user's actions change it, and refresh carries the result to the widgets. A
 * tick callback moves raw_ towards the state's target, and layoutNow turns that progress into
 * rectangles for both the child allocations and the painted frame. Controls and sheet are created
 * on showing and discarded once the hiding animation has reached zero, so their pointers may be
 * null.
 */
#include "feedback_overlay/feedback_widget.hpp"

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

#include "feedback_overlay/feedback_theme.hpp"
#include "feedback_style_sheet.hpp"

namespace {

constexpr double kColumnInset = 8;

}  // namespace

FeedbackWidget::FeedbackWidget(const VXContext& context, FeedbackController& controller,
                               Gtk::Widget& wrappedApp, FeedbackWidgetOptions options)
    : context_(context), controller_(controller), options_(std::move(options)) {
  set_name("feedback_widget");
  FeedbackStyleSheet::load(FeedbackTheme::of(context_));
  state_ = std::make_unique<FeedbackOverlayState>(
      controller_, options_.screenshotPixelRatio,
      FeedbackOverlayState::Hooks{[this] { hideKeyboard(); }, {}, options_.reportError},
      options_.initialMode);
  // The painter may notify while no controls exist, hence the null test.
  state_->painter().addListener([this] {
    if (controls_ != nullptr) controls_->update(state_->mode(), state_->painter().drawColor());
  });
  // The paint surface sits inside the Screenshot widget, so a capture contains the strokes along
  // with the application.
  paintOnChild_ = Gtk::manage(new PaintOnChild(wrappedApp, state_->painter()));
  screenshot_ = Gtk::manage(new Screenshot(
      *paintOnChild_, state_->screenshots(), [this] { return frame(); },
      [this]() -> const FeedbackThemeData& { return FeedbackTheme::of(context_); }));
  add(*screenshot_);
  // Connected ahead of the default handler, so that the rectangles set by childPosition win.
  signal_get_child_position().connect(sigc::mem_fun(*this, &FeedbackWidget::childPosition), false);
  show_all();
}

FeedbackWidget::~FeedbackWidget() {
  // The timers and the tick callback refer to this object and must not fire after it is gone.
  for (auto& c : pending_) c.disconnect();
  if (tick_ != 0) remove_tick_callback(tick_);
  // The children may already be gone (the toolkit destroys them first); the boundary's drawing
  // must not outlive them.
  state_->screenshots().clearBoundary();
}

void FeedbackWidget::setContext(const VXContext& context) {
  context_ = context;
  // The controls on show take the new theme's colours from the reloaded sheet.
  FeedbackStyleSheet::load(FeedbackTheme::of(context_));
  queue_draw();
}

void FeedbackWidget::on_size_allocate(Gtk::Allocation& allocation) {
  // The column may be as tall as the picture; what does not fit goes into a further column.
  if (controls_ != nullptr) {
    const ScreenMetrics screen{static_cast<double>(allocation.get_width()),
                               static_cast<double>(allocation.get_height()), 0, 0};
    // Measured as if fully shown, whatever the animation's progress, so the column does not
    // regroup its buttons while the picture shrinks.
    const double most = FeedbackLayoutDelegate(true, screen, 1).screenshotHeight();
    controls_->fitHeight(static_cast<int>(most));
  }
  // The base class asks for the child positions in here, and layoutNow reads the column's
  // preferred size, so the column must be fitted before this call.
  Gtk::Overlay::on_size_allocate(allocation);
}

// raw_ runs linearly in time; the easing is applied on reading, so onTick can compare raw_ with
// its target directly.
double FeedbackWidget::animationProgress() const { return easeInSine(raw_); }

FeedbackLayout FeedbackWidget::layoutNow() const {
  const double w = get_allocated_width(), h = get_allocated_height();
  const ScreenMetrics screen{w, h, 0, 0};
  int cw = 0, ch = 0;
  // Controls or a sheet that do not exist count with zero size.
  if (controls_ != nullptr) {
    int minimum = 0;
    controls_->get_preferred_width(minimum, cw);
    controls_->get_preferred_height(minimum, ch);
  }
  double sheetHeight = 0;
  if (sheet_ != nullptr) {
    const FeedbackSheetGeometry geometry{h, screen.topInset, screen.bottomInset};
    sheetHeight = geometry.panelHeight(state_->sheetExtent()) + screen.topInset;
  }
  // The inset is added to the column's width here and taken off again in childPosition: a natural
  // width of 48 is laid out as 56, and the column then starts 8 further right.
  return FeedbackLayoutDelegate(showsFeedback(), screen, animationProgress())
      .performLayout(w, h, cw + kColumnInset, ch, sheetHeight);
}

FeedbackOverlayFrame FeedbackWidget::frame() const {
  const double w = get_allocated_width(), h = get_allocated_height();
  FeedbackOverlayFrame f;
  f.screen = {w, h, 0, 0};
  f.layout = layoutNow();
  f.animationProgress = animationProgress();
  f.sheetProgress = state_->sheetProgress();
  // The strokes are drawn by the surface inside the captured layer.
  f.paintingActive = false;
  return f;
}

bool FeedbackWidget::childPosition(Gtk::Widget* child, Gdk::Rectangle& allocation) {
  const FeedbackLayout layout = layoutNow();
  auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  if (child == controls_) {
    const FeedbackRect& c = layout.controls;
    allocation = Gdk::Rectangle(round(c.x + kColumnInset), round(c.y),
                                round(c.width - kColumnInset), round(c.height));
    return true;
  }
  if (child == sheet_) {
    const FeedbackRect& s = layout.sheet;
    // The height is kept at 1 or more, since the rounded sheet height can be 0 and GTK expects a
    // positive allocation.
    allocation =
        Gdk::Rectangle(round(s.x), round(s.y), round(s.width), std::max(1, round(s.height)));
    return true;
  }
  // Other children keep the overlay's default placement.
  return false;
}

void FeedbackWidget::setVisible(bool visible) {
  // Read before renew, which changes the target.
  const bool wasVisible = state_->animationTarget() > 0;
  state_->renew(visible);
  // Showing again during the hiding animation finds the old controls still there and keeps them.
  if (visible && !wasVisible && controls_ == nullptr) createControls();
  if (wasVisible != visible) startAnimation();
  refresh();
}

void FeedbackWidget::createControls() {
  const double h = get_allocated_height();
  const FeedbackSheetGeometry geometry{h, 0, 0};
  controls_ = Gtk::manage(new ControlsColumn(context_, ControlsColumnActions{
                                                           [this](FeedbackColor c) {
                                                             state_->chooseColor(c);
                                                             refresh();
                                                           },
                                                           [this] { state_->undo(); },
                                                           [this](FeedbackMode m) {
                                                             state_->chooseMode(m);
                                                             refresh();
                                                           },
                                                           [this] { state_->close(); },
                                                           [this] { state_->clear(); },
                                                       }));
  add_overlay(*controls_);
  // The state must have its sheet before the widget is built: the widget reads its extent from the
  // state, and setSheetExtent ignores calls while no sheet is open.
  state_->openSheet(geometry);
  sheet_ = Gtk::manage(new FeedbackBottomSheet(
      context_,
      [this](const VXContext& ctx, StringFeedback::Submit submit) {
        Gtk::Widget* content = options_.sheetBuilder(ctx, std::move(submit));
        // Null when the builder returns some other kind of widget.
        description_ = dynamic_cast<StringFeedback*>(content);
        return content;
      },
      [this](const std::string& text) { submit(text); }, geometry,
      [this] { return state_->sheetExtent(); },
      [this](double extent) {
        state_->setSheetExtent(extent);
        refresh();
      }));
  add_overlay(*sheet_);
  controls_->show();
  sheet_->show();
}

void FeedbackWidget::discardControls() {
  // Closes the state's sheet too, which takes its back-button handler away together with the
  // widget.
  state_->closeSheet();
  if (controls_ != nullptr) Gtk::Container::remove(*controls_);
  if (sheet_ != nullptr) Gtk::Container::remove(*sheet_);
  // childPosition, layoutNow and refresh take a non-null pointer to mean the widget exists, so the
  // pointers are reset with the removal.
  controls_ = nullptr;
  sheet_ = nullptr;
  description_ = nullptr;
}

void FeedbackWidget::startAnimation() {
  // A running animation needs no second callback: onTick reads the target afresh on each frame, so
  // it simply turns round from where it is.
  if (tick_ != 0) return;
  // Zero marks the first frame, whose step is then 0 instead of a jump by the whole clock time.
  lastFrame_ = 0;
  tick_ = add_tick_callback(sigc::mem_fun(*this, &FeedbackWidget::onTick));
}

bool FeedbackWidget::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = clock->get_frame_time();
  // Frame times are in microseconds: a gap of 16000 is 16 ms, which moves raw_ by 16 /
  // kAnimationMs.
  const double step = lastFrame_ == 0 ? 0 : (now - lastFrame_) / 1000.0 / kAnimationMs;
  lastFrame_ = now;
  const double target = state_->animationTarget();
  // The first frame of showing already shows the controls.
  if (target > raw_)
    raw_ = std::min(target, raw_ + std::max(step, 1e-3));
  else
    raw_ = std::max(target, raw_ - step);
  // Exact comparison works, because min and max above clamp raw_ to the target itself.
  const bool done = raw_ == target;
  // Discarding comes before refresh, so the layout that follows no longer counts the removed
  // widgets.
  if (done && raw_ == 0) discardControls();
  refresh();
  // Returning false makes GTK drop the callback. The id is cleared with it, so that startAnimation
  // can register again and the destructor does not remove a dead id.
  if (done) tick_ = 0;
  return !done;
}

// To be called after a change of state: it passes the mode, colour and painting flag on, fades the
// controls by the sheet's progress and asks for new layout and drawing.
void FeedbackWidget::refresh() {
  paintOnChild_->setPaintingActive(state_->paintingActive());
  if (controls_ != nullptr) {
    controls_->update(state_->mode(), state_->painter().drawColor());
    controls_->set_opacity(scaleAndFadeOpacity(state_->sheetProgress(), 0.0));
  }
  queue_resize();
  queue_draw();
  screenshot_->queue_draw();
}

void FeedbackWidget::hideKeyboard() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) return;
  Gtk::Widget* focus = window->get_focus();
  // Only a text entry of the overlay gives its focus up.
  if (focus != nullptr && focus != this && focus->is_ancestor(*this)) window->unset_focus();
}

void FeedbackWidget::submit(const std::string& text) {
  hideKeyboard();
  // A timer rather than a blocking wait, so the event loop can lay out and draw without the
  // keyboard before the capture. The text is copied into the closure, and returning false makes
  // the timer fire once.
  pending_.push_back(Glib::signal_timeout().connect(
      [this, text] {
        finishSubmit(text);
        return false;
      },
      200));
}

void FeedbackWidget::finishSubmit(const std::string& text) {
  // What fails here is left to the event loop's handler of uncaught errors; the overlay stays.
  state_->submit(text);
  // Not reached when submit throws.
  refresh();
}
