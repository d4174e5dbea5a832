/*
 * Places a scrollable child under an overlaid button that takes the reader back to the top. Each
 * change of the vertical offset goes to the prompt, whose answer decides whether the button is
 * visible. Scrolling to the top is animated on the frame clock, while scrolling to the bottom is a
 * single delayed jump.
 */
#include "pkg_widgets/vx_scroll_container.hpp"

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>

#include <cmath>

#include "pkg_core/cubic_bezier.hpp"
#include "pkg_widgets/vx_icon_button.hpp"

VXScrollContainer::VXScrollContainer(const VXContext& context, Gtk::Widget& child) {
  scroll_ = Gtk::manage(new VXScrollbar(child, true, false));
  add(*scroll_);
  // An icon button like the kit's others, in the theme's icon colour on the page's own colour,
  // so the chevron reads over the lines below it in both theme modes.
  toTop_ = Gtk::manage(new VXIconButton(
      context, {.action = [this] { scrollToTop(); }, .icon = VXIcons::chevronsUp}));
  toTop_->get_style_context()->add_class("vx-scroll-to-top");
  toTop_->set_halign(Gtk::ALIGN_END);
  toTop_->set_valign(Gtk::ALIGN_START);
  toTop_->set_margin_top(8);
  toTop_->set_margin_end(24);
  // Keeps a show_all on a parent from revealing the button before the prompt asks for it.
  toTop_->set_no_show_all(true);
  add_overlay(*toTop_);
  scroll_->get_vadjustment()->signal_value_changed().connect([this] {
    prompt_.onOffset(scroll_->get_vadjustment()->get_value());
    toTop_->set_visible(prompt_.shown());
    if (prompt_.shown()) toTop_->show_all();
  });
  scroll_->show();
}

VXScrollContainer::~VXScrollContainer() { *alive_ = false; }

double VXScrollContainer::ease(double t) { return vx::cubicBezier(0.4, 0.0, 0.2, 1.0, t); }

void VXScrollContainer::doScrollToBottom() {
  Glib::signal_timeout().connect_once(
      [this, alive = std::weak_ptr<bool>(alive_)] {
        // The timeout is not tied to the widget's life, so the flag has to be tested before any
        // member is touched.
        if (auto a = alive.lock(); !a || !*a) return;
        auto adj = scroll_->get_vadjustment();
        // The largest offset is the content height less the visible part: 1200 high with 400
        // visible gives 800.
        adj->set_value(adj->get_upper() - adj->get_page_size());
      },
      50);
}

void VXScrollContainer::scrollToTop() {
  prompt_.hide();
  toTop_->hide();
  const double from = scroll_->get_vadjustment()->get_value();
  auto start = std::make_shared<gint64>(-1);
  add_tick_callback([this, from, start](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (*start < 0) *start = now;
    // Frame times are in microseconds, so the animation lasts half a second: 250000 after the
    // first frame, t is 0.5. The cap at 1 makes the last step land exactly on offset 0.
    const double t = std::min(1.0, (now - *start) / 500000.0);
    scroll_->get_vadjustment()->set_value(from * (1 - ease(t)));
    return t < 1.0;
  });
}
