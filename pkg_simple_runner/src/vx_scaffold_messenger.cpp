/*
 * Lays short notices over a page in a Gtk overlay: a snack bar along the bottom and a toast near
 * the top that fades in while it moves into place. A host must be attached first, since showing
 * without one only clears the old notice. Each kind has at most one notice at a time, and a new
 * one replaces the old one together with its timer. The messenger deletes the boxes itself while
 * the labels belong to their boxes, so a label pointer is cleared whenever its box goes.
 */
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"

#include <gdkmm/frameclock.h>
#include <glibmm/markup.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pkg_core/cubic_bezier.hpp"

namespace {

// Holds the messenger attached last, without owning it; detach empties it again, so it does not
// point at a destroyed messenger.
VXScaffoldMessenger*& currentSlot() {
  static VXScaffoldMessenger* messenger = nullptr;
  return messenger;
}

// The top byte is the opacity: 0xDE000000 is black at 222 / 255, about 0.871.
std::string cssColor(std::uint32_t argb) {
  char text[64];
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF,
                argb & 0xFF, ((argb >> 24) & 0xFF) / 255.0);
  return text;
}

void style(Gtk::Widget& widget, const std::string& css) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  // A provider added to one widget's style context does not reach its children, so the star
  // selector colours the box and leaves the label alone.
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
}

// The ease-in curve of the toolkit.
double easeIn(double t) { return vx::cubicBezier(0.42, 0.0, 1.0, 1.0, t); }

}  // namespace

VXScaffoldMessenger::~VXScaffoldMessenger() { detach(); }

VXScaffoldMessenger* VXScaffoldMessenger::current() { return currentSlot(); }

void VXScaffoldMessenger::attach(Gtk::Overlay& host) {
  host_ = &host;
  currentSlot() = this;
}

void VXScaffoldMessenger::detach() {
  // The notices have to go while host_ is still set, because remove deletes a widget only when
  // there is a host to take it from.
  clearSnackBars();
  dismissToasts();
  snackBarLabel_ = toastLabel_ = nullptr;
  host_ = nullptr;
  // If another messenger was attached in the meantime, it stays the current one.
  if (currentSlot() == this) currentSlot() = nullptr;
}

// Takes both members by reference and leaves them null, so a second call does nothing. The timer
// goes first, so that it does not outlast the notice it was started for.
void VXScaffoldMessenger::remove(Gtk::Widget*& widget, std::unique_ptr<vx::Timer>& timer) {
  timer.reset();
  if (widget != nullptr && host_ != nullptr) {
    host_->Gtk::Container::remove(*widget);
    delete widget;
  }
  widget = nullptr;
}

void VXScaffoldMessenger::passPointerAround(Gtk::Widget& notice) {
  // The overlay gives each notice a window of its own, as tall as the notice's natural shape (a
  // long text wraps there to several lines, at the page's width to one): the window reaches
  // above the notice drawn, over Start, and took every press there. Only the notice takes them.
  host_->set_overlay_pass_through(notice, true);
}

void VXScaffoldMessenger::showSnackBar(const SnackBar& snackBar) {
  clearSnackBars();
  if (host_ == nullptr) return;
  // The box is not managed by Gtk, because the messenger deletes it in remove or when its time is
  // up. The label is managed and goes with the box.
  auto* box = new Gtk::EventBox();
  box->set_name("snack-bar");
  box->set_valign(Gtk::ALIGN_END);
  box->set_halign(Gtk::ALIGN_FILL);
  style(*box,
        "* { background-color: " + cssColor(snackBar.background.value_or(0xFF323232)) + "; }");
  auto* label = Gtk::manage(new Gtk::Label());
  // The text is escaped, since a < or & in it would otherwise be read as markup.
  label->set_markup("<span foreground=\"#FFFFFF\" font_desc=\"14px\">" +
                    Glib::Markup::escape_text(snackBar.text) + "</span>");
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_margin_top(14);
  label->set_margin_bottom(14);
  label->set_margin_start(16);
  label->set_margin_end(16);
  box->add(*label);
  host_->add_overlay(*box);
  passPointerAround(*box);
  box->show_all();
  snackBar_ = box;
  snackBarLabel_ = label;
  snackBarTimer_ = std::make_unique<vx::Timer>(snackBar.duration, [this] {
    // The spent timer stays until the next notice replaces it: it is running this callback.
    Gtk::Widget* widget = snackBar_;
    // The members are cleared before the widget is deleted, so a later clearSnackBars finds
    // nothing left to delete.
    snackBar_ = nullptr;
    snackBarLabel_ = nullptr;
    if (widget != nullptr && host_ != nullptr) {
      host_->Gtk::Container::remove(*widget);
      delete widget;
    }
  });
}

void VXScaffoldMessenger::clearSnackBars() {
  remove(snackBar_, snackBarTimer_);
  snackBarLabel_ = nullptr;
}

void VXScaffoldMessenger::showToast(const Toast& toast) {
  dismissToasts();
  if (host_ == nullptr) return;
  auto* box = new Gtk::EventBox();
  box->set_name("toast");
  box->set_valign(Gtk::ALIGN_START);
  box->set_halign(Gtk::ALIGN_CENTER);
  style(*box, "* { background-color: " + cssColor(toast.background.value_or(0xDE000000)) +
                  "; border-radius: " + std::to_string(toast.radius) + "px; }");
  auto* label = Gtk::manage(new Gtk::Label());
  char size[32];
  std::snprintf(size, sizeof size, "%gpx", toast.fontSize);
  label->set_markup("<span foreground=\"#FFFFFF\" weight=\"400\" font_desc=\"" + std::string(size) +
                    "\">" + Glib::Markup::escape_text(toast.text) + "</span>");
  label->set_line_wrap(true);
  label->set_max_width_chars(80);
  label->set_margin_top(10);
  label->set_margin_bottom(10);
  label->set_margin_start(20);
  label->set_margin_end(20);
  box->add(*label);
  // The state at t = 0 is set before the box is shown: a margin of 20 + 20 = 40 and an opacity of
  // 0.2. Otherwise the toast could flash up in full before the first tick.
  box->set_margin_top(static_cast<int>(std::lround(20 + toastOffset(0))));
  box->set_opacity(toastOpacity(0));
  host_->add_overlay(*box);
  passPointerAround(*box);
  box->show_all();
  toast_ = box;
  toastLabel_ = label;
  // Shared by all ticks of this toast. The value -1 means that no frame has come yet, so the time
  // runs from the first frame and not from this call.
  auto start = std::make_shared<gint64>(-1);
  // Gtk drops a tick callback together with its widget, so the captured box is still there
  // whenever this runs.
  box->add_tick_callback([box, start](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (*start < 0) *start = now;
    // Frame times are in microseconds and kToastAppearance counts milliseconds, hence the factor
    // 1000. A late frame is held at 1.
    const double t = std::min(1.0, (now - *start) / (kToastAppearance.count() * 1000.0));
    box->set_opacity(toastOpacity(t));
    box->set_margin_top(static_cast<int>(std::lround(20 + toastOffset(t))));
    // Returning false ends the ticks; the last one has already set the full opacity and the final
    // margin of 20.
    return t < 1.0;
  });
  toastTimer_ = std::make_unique<vx::Timer>(toast.duration, [this] {
    // Calling remove here would destroy the timer in the middle of its own callback, so the box is
    // taken out by hand.
    Gtk::Widget* widget = toast_;
    toast_ = nullptr;
    toastLabel_ = nullptr;
    if (widget != nullptr && host_ != nullptr) {
      host_->Gtk::Container::remove(*widget);
      delete widget;
    }
  });
}

void VXScaffoldMessenger::dismissToasts() {
  remove(toast_, toastTimer_);
  toastLabel_ = nullptr;
}

std::optional<std::string> VXScaffoldMessenger::snackBarText() const {
  // No label means that no snack bar is shown, which differs from one with an empty text.
  if (snackBarLabel_ == nullptr) return std::nullopt;
  return snackBarLabel_->get_text();
}

std::optional<std::string> VXScaffoldMessenger::toastText() const {
  if (toastLabel_ == nullptr) return std::nullopt;
  return toastLabel_->get_text();
}

// The opacity is full once the eased value reaches 0.8, so the fade ends before the movement does.
double VXScaffoldMessenger::toastOpacity(double t) { return std::min(1.0, 0.2 + easeIn(t)); }

// The extra distance below the final place shrinks from 20 pixels at t = 0 to none at t = 1, so
// the toast moves upwards.
double VXScaffoldMessenger::toastOffset(double t) { return (1 - easeIn(t)) * 20; }
