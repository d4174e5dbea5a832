#pragma once

#include <gdkmm/screen.h>
#include <glibmm/refptr.h>
#include <gtkmm/cssprovider.h>

#include "pkg_themes/theme_data.hpp"

namespace vx {

// The generated style sheet of the shown theme, installed on the default screen. Loading another
// theme (dark mode switched) replaces the sheet in place; the widgets restyle themselves.
class VXThemeSheet {
 public:
  VXThemeSheet();
  ~VXThemeSheet();
  VXThemeSheet(const VXThemeSheet&) = delete;
  VXThemeSheet& operator=(const VXThemeSheet&) = delete;

  void load(const ThemeData& theme);

 private:
  Glib::RefPtr<Gtk::CssProvider> provider_;
};

}  // namespace vx
