/*
 * Keeps one CSS provider registered on the default screen for the object's lifetime, so loading a
 * theme restyles the widgets already shown.
 */
#include "pkg_themes/vx_theme_sheet.hpp"

#include <gtkmm/stylecontext.h>

#include "pkg_themes/theme_css.hpp"

namespace vx {

VXThemeSheet::VXThemeSheet() : provider_(Gtk::CssProvider::create()) {
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

VXThemeSheet::~VXThemeSheet() {
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider_);
}

void VXThemeSheet::load(const ThemeData& theme) {
  // Loading replaces the provider's earlier rules, so successive themes do not pile up.
  provider_->load_from_data(ThemeCss::generate(theme));
}

}  // namespace vx
