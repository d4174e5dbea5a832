#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <vector>

#include "pkg_state_management/vx_context.hpp"

// The bar at the top of a page: the title row on the left, the actions on the right.
class VXAppBar : public Gtk::Box {
 public:
  // Each builder returns a managed widget.
  using Builder = std::function<Gtk::Widget*(const VXContext&)>;

  // Its height whatever the theme says.
  static constexpr int kPreferredHeight = 56;

  VXAppBar(const VXContext& context, Builder title,
           std::optional<std::vector<Builder>> actions = {});

  // The context the actions are built in: the current theme whose icon colour is the app bar's
  // foreground and whose only extension is a button extension with its three flags on.
  static VXContext actionContext(const VXContext& context);

  Gtk::Box& titleRow() { return title_; }
  Gtk::Box& actionRow() { return actions_; }

 private:
  Gtk::Box title_;
  Gtk::Box actions_;
};
