#pragma once

#include <gtkmm.h>

#include <string>

#include "pkg_core_ui/ui_color.hpp"

class VXIcon;

// A circle in the colour of the application's short name, framed by a white ring, holding the
// application icon in the black or white that stands out most on it: every application with the
// same short name has the same colour.
class HeaderIcon : public Gtk::Box {
 public:
  explicit HeaderIcon(std::string title);

  // The part before the first " - ", else the first blank-separated word.
  static std::string _split(const std::string& title);
  const vx::UiColor& color() const { return color_; }
  VXIcon& icon() { return *icon_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  vx::UiColor color_;
  VXIcon* icon_ = nullptr;
};
