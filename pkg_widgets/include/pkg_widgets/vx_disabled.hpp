#pragma once

#include <gtkmm/eventbox.h>

// Makes a whole subtree inert and dims it to half opacity while disabled. A wrapper inside a
// dimmed one does not dim again, and an enabled wrapper inside a disabled one changes nothing.
class VXDisabled : public Gtk::EventBox {
 public:
  // `child` becomes the wrapper's child.
  VXDisabled(bool disabled, Gtk::Widget& child);

  void setDisabled(bool disabled);
  bool disabled() const { return disabled_; }
  // Whether this wrapper applies the dimming itself.
  bool dims() const { return dims_; }

 private:
  void update();

  bool disabled_;
  bool dims_ = false;
};
