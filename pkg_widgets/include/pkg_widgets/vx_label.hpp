#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "pkg_core_ui/view_type.hpp"
#include "pkg_state_management/vx_context.hpp"
#include "pkg_themes/theme_values.hpp"
#include "pkg_widgets/vx_label_content.hpp"

struct VXLabelOptions {
  vx::TextStyle style;
  ViewType viewType = ViewType::form;
};

// A value label: a JSON text shows as a tree in the monospace font, a hex colour as a swatch,
// anything else in capitals; the view type picks the form, tile or table layout. The text is
// asked for at every build.
class VXLabel : public Gtk::Box {
 public:
  using Text = std::function<std::string()>;

  // Throws NotImplementedException for the view types without a layout.
  VXLabel(const VXContext& context, Text text, VXLabelOptions options = {});

  enum class Shows { text, swatch, json };
  Shows shows() const { return shows_; }
  // The text shown (upper-cased), or the pretty JSON text of the tree.
  const std::string& shownText() const { return shown_; }

 private:
  Shows shows_ = Shows::text;
  std::string shown_;
};
