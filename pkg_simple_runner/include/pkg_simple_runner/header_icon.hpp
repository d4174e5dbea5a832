#pragma once

#include <gtkmm.h>

#include <string>

#include "pkg_core_ui/ui_color.hpp"

// A circle in the colour of the application's short name, framed by a white ring: every
// application with the same short name has the same colour.
class HeaderIcon : public Gtk::DrawingArea {
 public:
  explicit HeaderIcon(std::string title);

  // The part before the first " - ", else the first blank-separated word.
  static std::string _split(const std::string& title);
  const vx::UiColor& color() const { return color_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  vx::UiColor color_;
};
