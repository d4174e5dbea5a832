/*
 * Draws a green progress bar and sets it in a themed panel beside an animation and above a
 * counter. The model drives it: each change calls refresh, where a negative fraction starts the
 * sweeping segment and any other fills the bar in proportion. The sweep needs a timer only while
 * the bar is both indeterminate and mapped, so changes to either end in updateSweep. A second
 * listener restyles the panel when the dark mode model changes, and the destructor removes both
 * listeners because they refer to the panel.
 */
#include "pkg_simple_runner/worker_progress.hpp"

#include <cmath>
#include <string>

#include "pkg_core_ui/color_extension.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_themes/theme_data.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_widgets/vx_processing_animation.hpp"

namespace {

constexpr int kBarWidth = 358;
constexpr int kBarHeight = 10;
// The sweeping segment: a third of the bar, once across in 1.5 s.
constexpr double kSweepShare = 1.0 / 3;
constexpr unsigned kSweepStepMs = 16;
// Each step covers 16 / 1500 of the way, about 0.0107, so one pass takes roughly 94 steps.
constexpr double kSweepPerStep = kSweepStepMs / 1500.0;

void roundedBar(const Cairo::RefPtr<Cairo::Context>& cr, double x, double width) {
  const double r = kBarHeight / 2.0;
  // Below 10 pixels the two half circles would no longer fit side by side. A fraction of 0.01 on a
  // bar of 358 would be 3.58 wide and is drawn 10 wide.
  if (width < 2 * r) width = 2 * r;
  // Without a new sub-path cairo would draw a line from the previous point to the first arc.
  cr->begin_new_sub_path();
  cr->arc(x + width - r, r, r, -M_PI / 2, M_PI / 2);
  cr->arc(x + r, r, r, M_PI / 2, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

WorkerProgressBar::WorkerProgressBar() {
  set_size_request(kBarWidth, kBarHeight);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
}

// The timer's callback uses this object, so it must stop before the object goes.
WorkerProgressBar::~WorkerProgressBar() { sweep_.disconnect(); }

void WorkerProgressBar::set_fraction(double fraction) {
  fraction_ = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
  queue_draw();
}

void WorkerProgressBar::set_indeterminate(bool on) {
  // refresh calls this at every change of the model; without this return each call would set a
  // running sweep back to its start.
  if (on == indeterminate_) return;
  indeterminate_ = on;
  if (on) phase_ = 0;
  updateSweep();
  queue_draw();
}

void WorkerProgressBar::on_map() {
  // The base class goes first, so that get_mapped already gives the new state in updateSweep;
  // on_unmap keeps the same order.
  Gtk::DrawingArea::on_map();
  updateSweep();
}

void WorkerProgressBar::on_unmap() {
  Gtk::DrawingArea::on_unmap();
  updateSweep();
}

void WorkerProgressBar::updateSweep() {
  // The sweep's timer runs only while it can be seen: a hidden panel wakes nobody.
  const bool sweeping = indeterminate_ && get_mapped();
  // The connection itself records whether the timer runs, so repeated calls do not start a second
  // one.
  if (sweeping == sweep_.connected()) return;
  if (sweeping) {
    sweep_ = Glib::signal_timeout().connect(
        [this] {
          phase_ = std::fmod(phase_ + kSweepPerStep, 1.0);
          queue_draw();
          // Returning true keeps the timeout going until it is disconnected.
          return true;
        },
        kSweepStepMs);
  } else {
    sweep_.disconnect();
  }
}

bool WorkerProgressBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double red = ((kGreen >> 16) & 0xFF) / 255.0;
  const double green = ((kGreen >> 8) & 0xFF) / 255.0;
  const double blue = (kGreen & 0xFF) / 255.0;
  // The track: the same green, faint.
  roundedBar(cr, 0, width);
  cr->set_source_rgba(red, green, blue, 0.25);
  cr->fill();
  cr->set_source_rgb(red, green, blue);
  if (indeterminate_) {
    // The segment enters at the left and leaves at the right, clipped to the track.
    roundedBar(cr, 0, width);
    cr->clip();
    const double segment = width * kSweepShare;
    // With a width of 300 and a segment of 100, the left edge goes from -100 at phase 0 through
    // 100 at 0.5 to 300 near 1. At both ends the segment lies outside the track, so the jump back
    // to 0 is not seen.
    roundedBar(cr, -segment + phase_ * (width + segment), segment);
    cr->fill();
    cr->reset_clip();
  } else if (fraction_ > 0) {
    // A fraction of 0 does not get here, since roundedBar would still draw its smallest shape.
    roundedBar(cr, 0, width * fraction_);
    cr->fill();
  }
  return true;
}

WorkerProgress::WorkerProgress(const VXContext& context, SimpleRunnerPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20), context_(context), model_(model) {
  get_style_context()->add_class("worker-progress");
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  // The counter needs the provider on its own style context, because one added to the panel does
  // not reach the widgets inside it.
  counter_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  set_size_request(520, -1);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  auto* animation = Gtk::manage(new VXProcessingAnimation(context, 100));
  pack_start(*animation, Gtk::PACK_SHRINK);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.pack_start(bar_, Gtk::PACK_SHRINK);
  counter_.set_halign(Gtk::ALIGN_START);
  column_.pack_start(counter_, Gtk::PACK_SHRINK, 6);
  pack_start(column_, Gtk::PACK_SHRINK);
  // Shown with the panel; the page decides when the panel itself shows.
  animation->show_all();
  // The counter is not shown here, as refresh decides whether it is visible.
  bar_.show();
  column_.show();
  listener_ = model_.addListener([this] { refresh(); });
  mode_ = VXProvider::maybeOf<VXDarkModeModel>(context_);
  if (mode_) modeListener_ = mode_->addListener([this] { applyTheme(); });
  // The listeners report only later changes, so the first colours and values are set by hand.
  applyTheme();
  refresh();
}

WorkerProgress::~WorkerProgress() {
  // Without a dark mode model no listener was added and there is nothing to remove.
  if (mode_) mode_->removeListener(modeListener_);
  model_.removeListener(listener_);
}

void WorkerProgress::applyTheme() {
  const bool dark = mode_ && mode_->mode() == ThemeMode::dark;
  auto themes = VXProvider::maybeOf<vx::VXThemeModel>(context_);
  const vx::ThemeData fallback = vx::ThemeData::standardLight();
  // Without a theme model the standard light theme is used, even when the mode is dark.
  const vx::ThemeData& theme = themes ? (dark ? themes->dark() : themes->light()) : fallback;
  const vx::UiColor frame = theme.colorScheme.primary;
  background_ = ColorExtension::darken(theme.colorScheme.primaryContainer, 30);
  // The text colour is worked out from the darkened background, so it has to be computed after it.
  const vx::UiColor text = ColorExtension::mostContrastingBlackOrWhite(background_);
  css_->load_from_data(".worker-progress { border: 1px solid " + ColorExtension::toRgba(frame) +
                       "; border-radius: 12px; padding: 16px; background-color: " +
                       ColorExtension::toRgba(background_) + "; }\nlabel { color: " +
                       ColorExtension::toRgba(text) + "; font-size: 14px; }");
}

void WorkerProgress::refresh() {
  const double fraction = model_.fraction();
  bar_.set_indeterminate(fraction < 0);
  // A negative fraction is only a signal for the sweep and is not passed on as a value; the bar
  // keeps its last one.
  if (fraction >= 0) bar_.set_fraction(fraction);
  counter_.set_text(std::to_string(model_.current()) + " / " + std::to_string(model_.total()));
  counter_.set_visible(model_.showsCounter());
}
