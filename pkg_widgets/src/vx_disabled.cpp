#include "pkg_widgets/vx_disabled.hpp"

#include <functional>

namespace {

bool dimmedAbove(Gtk::Widget* w) {
  for (Gtk::Widget* p = w->get_parent(); p != nullptr; p = p->get_parent()) {
    if (auto* d = dynamic_cast<VXDisabled*>(p); d != nullptr && d->dims()) return true;
  }
  return false;
}

void forEachNested(Gtk::Widget& w, const std::function<void(VXDisabled&)>& f) {
  auto* container = dynamic_cast<Gtk::Container*>(&w);
  if (container == nullptr) return;
  for (Gtk::Widget* c : container->get_children()) {
    if (auto* d = dynamic_cast<VXDisabled*>(c)) {
      f(*d);
    } else {
      forEachNested(*c, f);
    }
  }
}

}  // namespace

VXDisabled::VXDisabled(bool disabled, Gtk::Widget& child) : disabled_(disabled) {
  set_visible_window(false);
  add(child);
  child.show();
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { update(); });
  update();
}

void VXDisabled::setDisabled(bool disabled) {
  disabled_ = disabled;
  update();
}

void VXDisabled::update() {
  dims_ = disabled_ && !dimmedAbove(this);
  set_opacity(dims_ ? 0.5 : 1.0);
  // Insensitive children take no input; GTK's sensitivity is inherited, so an enabled wrapper
  // inside a disabled one stays inert. The wrapper's own window above the child swallows the
  // pointer.
  if (Gtk::Widget* child = get_child()) child->set_sensitive(!disabled_);
  set_above_child(disabled_);
  forEachNested(*this, [](VXDisabled& nested) { nested.update(); });
}
