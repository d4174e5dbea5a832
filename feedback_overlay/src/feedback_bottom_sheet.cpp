/*
 * Provides the sheet in which the user describes the problem and which can be dragged to another
 * height. StringFeedback collects the text and passes it to the submit callback;
 * FeedbackBottomSheet wraps whatever widget the builder returns and turns vertical drags into an
 * extent. The extent itself lives outside: it is read through extent_ and written through
 * extentChanged_. Releasing a drag starts an animation that writes it frame by frame until the
 * snap target is reached.
 */
#include "feedback_overlay/feedback_bottom_sheet.hpp"

#include <gdkmm/frameclock.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cstdio>

#include "feedback_overlay/feedback_theme.hpp"

namespace {

constexpr int kDragHandleHeight = 20;

}  // namespace

StringFeedback::StringFeedback(const VXContext& context, Submit submit)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), onSubmit_(std::move(submit)) {
  const FeedbackLocalizations& texts = FeedbackLocalization::of(context);

  auto* list = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  list->set_margin_start(16);
  list->set_margin_end(16);
  // The drag handle strip lies over the top of the list.
  list->set_margin_top(std::max(20, kDragHandleHeight));
  prompt_ = Gtk::manage(new Gtk::Label(texts.feedbackDescriptionText));
  prompt_->set_halign(Gtk::ALIGN_START);
  prompt_->set_line_wrap(true);
  // The limit of two lines takes effect only on a label that both wraps and ellipsizes.
  prompt_->set_lines(2);
  prompt_->set_ellipsize(Pango::ELLIPSIZE_END);
  // Colours from the overlay's style sheet, so that a switch of the theme recolours them.
  prompt_->get_style_context()->add_class("vx-feedback-prompt");
  list->pack_start(*prompt_, Gtk::PACK_SHRINK);

  field_ = Gtk::manage(new Gtk::TextView());
  field_->set_name("text_input_field");
  field_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab moves the focus on to the next widget instead of entering a tab character.
  field_->set_accepts_tab(false);
  field_->set_input_hints(Gtk::INPUT_HINT_NONE);
  // Exactly two lines high; longer text scrolls inside the field.
  const int line =
      field_->create_pango_layout("Ag")->get_logical_extents().get_height() / PANGO_SCALE;
  auto* scroller = Gtk::manage(new Gtk::ScrolledWindow());
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_min_content_height(2 * line);
  scroller->set_max_content_height(2 * line);
  scroller->set_propagate_natural_height(true);
  scroller->add(*field_);
  list->pack_start(*scroller, Gtk::PACK_SHRINK);
  pack_start(*list, Gtk::PACK_SHRINK);

  submit_ = Gtk::manage(new Gtk::Button(texts.submitButtonText));
  submit_->set_name("submit_feedback_button");
  submit_->set_relief(Gtk::RELIEF_NONE);
  submit_->set_halign(Gtk::ALIGN_CENTER);
  submit_->get_style_context()->add_class("vx-feedback-submit");
  // The press does not wait for the submission; each press starts one with the text as it is.
  submit_->signal_clicked().connect([this] {
    if (onSubmit_) onSubmit_(text());
  });
  pack_start(*submit_, Gtk::PACK_SHRINK);
  auto* space = Gtk::manage(new Gtk::Box());
  space->set_size_request(-1, 8);
  pack_start(*space, Gtk::PACK_SHRINK);
  show_all();
}

std::string StringFeedback::text() const {
  auto buffer = field_->get_buffer();
  return buffer->get_text(buffer->begin(), buffer->end(), true);
}

Gtk::Widget* simpleFeedbackBuilder(const VXContext& context, StringFeedback::Submit submit) {
  return Gtk::manage(new StringFeedback(context, std::move(submit)));
}

FeedbackBottomSheet::FeedbackBottomSheet(
    const VXContext& context, const FeedbackSheetBuilder& builder, StringFeedback::Submit submit,
    FeedbackSheetGeometry geometry, std::function<double()> extent, ExtentChanged extentChanged)
    : geometry_(geometry), extent_(std::move(extent)), extentChanged_(std::move(extentChanged)) {
  set_name("feedback_bottom_sheet");
  get_style_context()->add_class("vx-feedback-sheet");
  // The event box still receives input but paints no window of its own over what lies beneath it.
  set_visible_window(false);
  content_ = builder(context, std::move(submit));
  // A sheet taller than its content leaves the spare room below instead of stretching the content.
  content_->set_valign(Gtk::ALIGN_START);
  add(*content_);
  drag_ = Gtk::GestureDrag::create(*this);
  drag_->signal_drag_begin().connect([this](double, double) {
    // A drag takes over from a running snap, whose ticks would otherwise keep overwriting the
    // extent.
    stopSnapping();
    dragStartExtent_ = extent_();
  });
  drag_->signal_drag_update().connect([this](double, double dy) {
    // The offset dy counts from the start of the drag and grows downwards, so it is subtracted
    // from the extent at that start. With 800 available and a start of 0.5, dragging up by 200
    // gives 0.5 + 0.25 = 0.75. The clamp needs a collapsed fraction of at most 1.
    const double available = geometry_.screenHeight - geometry_.topInset - geometry_.bottomInset;
    const double e =
        std::clamp(dragStartExtent_ - dy / available, geometry_.collapsedFraction(), 1.0);
    extentChanged_(e);
  });
  drag_->signal_drag_end().connect([this](double, double) { snapTo(geometry_.snap(extent_())); });
  show_all();
}

FeedbackBottomSheet::~FeedbackBottomSheet() { stopSnapping(); }

void FeedbackBottomSheet::snapTo(double target) {
  stopSnapping();
  snapFrom_ = extent_();
  snapTarget_ = target;
  // Zero stands for not started: the first tick stores its own frame time, so the animation begins
  // with the first frame shown.
  snapStart_ = 0;
  // Already at the target: no tick is added and extentChanged_ is not called.
  if (snapFrom_ == snapTarget_) return;
  snapTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (snapStart_ == 0) snapStart_ = now;
    // Frame times are in microseconds, hence the division by 1000. Halfway through, t = 0.5 gives
    // an eased value of 1 - 0.125 = 0.875.
    const double t = std::min(1.0, (now - snapStart_) / 1000.0 / kSnapMs);
    // Decelerating: fast away from the finger's release, gently into place.
    const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
    // The last frame writes the target itself, so that rounding cannot leave the extent slightly
    // off.
    extentChanged_(t < 1 ? snapFrom_ + (snapTarget_ - snapFrom_) * eased : snapTarget_);
    if (t < 1) return true;
    // Returning false removes the callback, so its id is cleared first and stopSnapping will not
    // remove it a second time.
    snapTick_ = 0;
    return false;
  });
}

void FeedbackBottomSheet::stopSnapping() {
  if (snapTick_ != 0) remove_tick_callback(snapTick_);
  snapTick_ = 0;
}
