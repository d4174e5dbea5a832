#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "pkg_themes/theme_values.hpp"

struct VXTextOptions {
  // Merged over the ambient text style.
  vx::TextStyle style;
  // One line that ends in an ellipsis when it does not fit (GTK has no fading overflow).
  bool fade = false;
  // Used only without fade; absent wraps.
  std::optional<bool> softWrap;
  std::optional<int> maxLines;
};

// The kit's plain text.
class VXText : public Gtk::Box {
 public:
  explicit VXText(const std::string& text, VXTextOptions options = {});

  Gtk::Label& label() { return *label_; }

  // Applies a text style to a label as Pango attributes.
  static void applyStyle(Gtk::Label& label, const vx::TextStyle& style);

 private:
  Gtk::Label* label_;
};
