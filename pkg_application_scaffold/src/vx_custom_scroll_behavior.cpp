/*
 * Lets the user pan a scrolled window by dragging its content with the primary button. The start
 * of a drag stores both scroll offsets, and each update sets them to the stored start less the
 * distance dragged, within the adjustment's range. The drag state hangs on the window as data and
 * is deleted with it, since the handlers keep a bare pointer to it.
 */
#include "pkg_application_scaffold/vx_custom_scroll_behavior.hpp"

#include <gtkmm/adjustment.h>

#include <algorithm>
#include <memory>

namespace {

struct DragScroll {
  Glib::RefPtr<Gtk::GestureDrag> gesture;
  double startH = 0;
  double startV = 0;
};

// The last offset is upper less one page: 1000 and 300 give 700. With content shorter than the
// page that is below lower, so the outer max lets lower win.
void clampSet(const Glib::RefPtr<Gtk::Adjustment>& adjustment, double value) {
  const double upper = adjustment->get_upper() - adjustment->get_page_size();
  adjustment->set_value(std::max(adjustment->get_lower(), std::min(value, upper)));
}

}  // namespace

void VXCustomScrollBehavior::apply(Gtk::ScrolledWindow& window) const {
  auto* drag = new DragScroll{Gtk::GestureDrag::create(window)};
  drag->gesture->set_button(GDK_BUTTON_PRIMARY);
  drag->gesture->set_propagation_phase(Gtk::PHASE_BUBBLE);
  Gtk::ScrolledWindow* target = &window;
  drag->gesture->signal_drag_begin().connect([drag, target](double, double) {
    drag->startH = target->get_hadjustment()->get_value();
    drag->startV = target->get_vadjustment()->get_value();
  });
  drag->gesture->signal_drag_update().connect([drag, target](double dx, double dy) {
    // dx counts from the start of the drag, not from the last update; from 100, a drag of 30 to
    // the right gives 70.
    clampSet(target->get_hadjustment(), drag->startH - dx);
    clampSet(target->get_vadjustment(), drag->startV - dy);
  });
  window.set_data("vx-drag-scroll", drag,
                  [](void* data) { delete static_cast<DragScroll*>(data); });
}
