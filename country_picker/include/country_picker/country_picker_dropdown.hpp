#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "country_picker/country.hpp"

// The dropdown's settings; colours are 0xAARRGGBB.
struct CountryPickerDropdownSettings {
  std::function<bool(const Country&)> itemFilter;
  // Each returns a managed widget.
  std::function<Gtk::Widget*(const Country&)> itemBuilder;
  std::string initialValue;
  std::function<void(const Country&)> onValuePicked;
  bool isExpanded = false;
  int itemHeight = 48;
  bool isDense = false;
  std::function<Gtk::Widget*(const Country&)> selectedItemBuilder;
  std::uint32_t iconDisabledColor = 0x61000000;
  // Absent: the foreground colour of the place the dropdown sits in.
  std::optional<std::uint32_t> iconEnabledColor;
  int iconSize = 24;
};

// A dropdown of countries with their flags. The offered list and the first selection are fixed
// when it is made.
class CountryPickerDropdown : public Gtk::Box {
 public:
  explicit CountryPickerDropdown(CountryPickerDropdownSettings settings);

  // The countries of countryList() that pass the filter, in list order.
  static std::vector<Country> offeredCountries(const std::function<bool(const Country&)>& filter);
  // The first offered country with the code in upper case; vx::ArgumentError ("The initialValue
  // provided is not a supported iso code!") when there is none.
  static Country initialSelection(const std::vector<Country>& countries, const std::string& code);

  const std::vector<Country>& countries() const { return countries_; }
  const Country& selectedCountry() const { return selectedCountry_; }
  // What a pick in the menu does.
  void pick(const Country& country);
  Gtk::Menu& menu() { return menu_; }

 private:
  void showSelection();
  bool drawArrow(const Cairo::RefPtr<Cairo::Context>& cr);

  CountryPickerDropdownSettings settings_;
  std::vector<Country> countries_;
  Country selectedCountry_;
  Gtk::MenuButton button_;
  Gtk::Box content_;
  Gtk::DrawingArea arrow_;
  Gtk::Menu menu_;
};
