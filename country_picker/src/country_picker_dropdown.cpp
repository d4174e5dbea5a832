/*
 * Builds a menu button that shows the selected country and opens a menu with one item for each
 * offered country. The constructor filters the list, finds the first selection and fills the menu;
 * after that a click on an item goes through pick(), which stores the country, rebuilds the
 * button's content and then tells the caller. The arrow is drawn by hand so that its colour can
 * follow the theme.
 */
#include "country_picker/country_picker_dropdown.hpp"

#include <gtkmm/menuitem.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "pkg_core/vx_exception.hpp"

// Members are initialised in the order of their declaration, and each of the first three uses the
// one before it: settings_, then countries_, then selectedCountry_. Moving them in the header
// would read unset members. An unsupported initial code throws here, before any menu item is made.
CountryPickerDropdown::CountryPickerDropdown(CountryPickerDropdownSettings settings)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      settings_(std::move(settings)),
      countries_(offeredCountries(settings_.itemFilter)),
      selectedCountry_(initialSelection(countries_, settings_.initialValue)),
      content_(Gtk::ORIENTATION_HORIZONTAL) {
  for (const Country& country : countries_) {
    auto* item = Gtk::manage(new Gtk::MenuItem());
    // itemBuilder must be set, because it is called without a check; itemFilter,
    // selectedItemBuilder and onValuePicked may be left empty.
    Gtk::Widget* row = settings_.itemBuilder(country);
    row->set_halign(Gtk::ALIGN_START);
    row->set_valign(Gtk::ALIGN_CENTER);
    item->add(*row);
    item->set_size_request(-1, settings_.itemHeight);
    item->signal_activate().connect([this, country] { pick(country); });
    menu_.append(*item);
  }
  menu_.show_all();
  button_.set_popup(menu_);
  button_.set_relief(Gtk::RELIEF_NONE);
  arrow_.set_size_request(settings_.iconSize, settings_.iconSize);
  arrow_.signal_draw().connect(sigc::mem_fun(*this, &CountryPickerDropdown::drawArrow));
  button_.add(content_);
  pack_start(button_, settings_.isExpanded ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  showSelection();
  show_all();
}

std::vector<Country> CountryPickerDropdown::offeredCountries(
    const std::function<bool(const Country&)>& filter) {
  std::vector<Country> offered;
  for (const Country& country : countryList()) {
    if (!filter || filter(country)) offered.push_back(country);
  }
  return offered;
}

Country CountryPickerDropdown::initialSelection(const std::vector<Country>& countries,
                                                const std::string& code) {
  // Only the requested code is converted: "gb-eng" becomes "GB-ENG", with the hyphen untouched.
  std::string upper = code;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const Country& country : countries) {
    if (country.isoCode == upper) return country;
  }
  throw vx::ArgumentError("The initialValue provided is not a supported iso code!");
}

void CountryPickerDropdown::pick(const Country& country) {
  // The selection is stored and shown before the callback runs, so a callback that asks for
  // selectedCountry() gets the new one. Picking the same country again also calls it.
  selectedCountry_ = country;
  showSelection();
  if (settings_.onValuePicked) settings_.onValuePicked(country);
}

void CountryPickerDropdown::showSelection() {
  for (Gtk::Widget* child : content_.get_children()) {
    content_.remove(*child);
    // The arrow is a member that is packed again below, so it is only taken out. The other child
    // came from a builder and is replaced.
    if (child != &arrow_) delete child;
  }
  Gtk::Widget* shown = settings_.selectedItemBuilder
                           ? settings_.selectedItemBuilder(selectedCountry_)
                           : settings_.itemBuilder(selectedCountry_);
  content_.pack_start(*shown, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_end(arrow_, Gtk::PACK_SHRINK);
  content_.set_size_request(-1, settings_.isDense ? -1 : settings_.itemHeight);
  content_.show_all();
}

bool CountryPickerDropdown::drawArrow(const Cairo::RefPtr<Cairo::Context>& cr) {
  std::uint32_t argb = settings_.iconDisabledColor;
  if (is_sensitive() && settings_.iconEnabledColor) {
    argb = *settings_.iconEnabledColor;
  } else if (is_sensitive()) {
    // No colour of its own: the foreground around it (on the app bar, the bar's), so that a
    // switch of the theme sheet recolours it.
    const Gdk::RGBA fg = arrow_.get_style_context()->get_color(arrow_.get_state_flags());
    // Turns a channel from 0..1 into 0..255 with rounding: 0.5 * 255 = 127.5 becomes 128.
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    argb = byte(fg.get_alpha()) << 24 | byte(fg.get_red()) << 16 | byte(fg.get_green()) << 8 |
           byte(fg.get_blue());
  }
  const double w = arrow_.get_allocated_width();
  const double h = arrow_.get_allocated_height();
  // The shape is laid out on a 24 x 24 grid, scaled to the shorter side. A 48 x 24 area gives a
  // unit of 1 and a shift of 12 to the right.
  const double unit = std::min(w, h) / 24.0;
  // The downward triangle of a dropdown arrow, centred in its box.
  cr->translate((w - 24 * unit) / 2, (h - 24 * unit) / 2);
  cr->move_to(7 * unit, 10 * unit);
  cr->line_to(12 * unit, 15 * unit);
  cr->line_to(17 * unit, 10 * unit);
  cr->close_path();
  // Unpacks 0xAARRGGBB and passes alpha last, as cairo wants it: 0x61000000 is black with alpha 97
  // / 255, about 0.38.
  cr->set_source_rgba(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                      (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
  cr->fill();
  return true;
}
