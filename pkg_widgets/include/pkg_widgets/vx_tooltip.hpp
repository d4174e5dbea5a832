#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <string>

// A hover tooltip whose text is asked for at every build; an empty text adds nothing, not even
// the help cursor.
class VXTooltip : public Gtk::EventBox {
 public:
  using Message = std::function<std::string()>;

  VXTooltip(Message message, Gtk::Widget& child);

  bool showsTooltip() const { return shows_; }

 private:
  bool shows_ = false;
};
