#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "pkg_state_management/vx_context.hpp"

// The frame of a page: an app bar above the body, built again whenever the VXScaffoldModel
// above it notifies.
class VXScaffold : public Gtk::Box {
 public:
  // Each builder returns a managed widget.
  using Builder = std::function<Gtk::Widget*(const VXContext&)>;

  VXScaffold(const VXContext& context, Builder appBar, Builder body, bool flag1 = true,
             bool flag2 = false);

  int builds() const { return builds_; }

 private:
  int builds_ = 0;
};
