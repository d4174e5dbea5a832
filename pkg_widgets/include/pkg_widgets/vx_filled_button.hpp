#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <optional>
#include <string>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_themes/theme_values.hpp"

struct VXFilledButtonOptions {
  std::function<void()> action;
  std::optional<VXIcons> icon;
  std::function<std::string()> label;
  std::function<std::string()> tooltip;
  // Absent: the theme's primary colour.
  std::optional<vx::UiColor> color;
  double iconSize = 24;
  bool disabled = false;
  vx::EdgeInsets padding = vx::EdgeInsets::symmetric(20, 0);
};

// A filled push button with an optional icon and label (in capitals), in one fill colour with
// the contrasting black or white on it. The theme's button extension gives its minimum size,
// the gap between icon and label and whether the icon shows beside a label. Disabled it keeps
// its fill, dims to half and takes no input, but still shows its tooltip.
class VXFilledButton : public Gtk::Box {
 public:
  VXFilledButton(const VXContext& context, VXFilledButtonOptions options);

  Gtk::Button& button() { return *button_; }
  bool showsIcon() const { return showsIcon_; }
  bool showsTooltip() const { return showsTooltip_; }
  // The row of icon and label inside the button.
  Gtk::Box& row() { return *row_; }

  // The rules the build follows, for a label text and the theme's flag.
  static bool iconShown(const std::string& labelText, std::optional<bool> showIconBesideLabel);
  static bool tooltipShown(const std::function<std::string()>& tooltip,
                           const std::string& labelText);

 private:
  Gtk::Button* button_ = nullptr;
  Gtk::Box* row_ = nullptr;
  bool showsIcon_ = false;
  bool showsTooltip_ = false;
};
