#pragma once

#include <gtkmm/box.h>
#include <gtkmm/frame.h>

#include <string>

#include "pkg_state_management/vx_context.hpp"

// Any content in the kit's bordered input frame, its caption always floating in the top line,
// drawn in the theme's primary colour; dimmed and inert while disabled.
class VXBorderContainer : public Gtk::Box {
 public:
  VXBorderContainer(const VXContext& context, const std::string& caption, Gtk::Widget& child,
                    bool disabled = false);

  Gtk::Frame& frame() { return *frame_; }

 private:
  Gtk::Frame* frame_;
};
