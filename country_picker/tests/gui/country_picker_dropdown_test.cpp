/*
 * Drives the real dropdown and flag loader through GTK, so it needs a display. Each test starts
 * the toolkit before making a widget; the first then shows a window, activates a menu item and
 * compares the selection, the reported picks and the number of builds.
 */
#include "country_picker/country_picker_dropdown.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "country_picker/country_picker_utils.hpp"

namespace {

// One toolkit start for the whole program.
void startToolkit() { static Gtk::Main kit; }

// Handles the events already queued and returns without waiting for new ones, since
// iteration(false) does not block.
void settle() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

TEST(CountryPickerDropdownTest, APickShowsTheCountryAndReportsItOnce) {
  startToolkit();
  // The dropdown's callbacks hold references to these two locals, which are declared before the
  // window so that they outlive it.
  std::vector<std::string> picked;
  int selectedBuilds = 0;
  auto* dropdown = Gtk::manage(new CountryPickerDropdown({
      .itemFilter = [](const Country& c) { return c.isoCode == "NL" || c.isoCode == "US"; },
      .itemBuilder = [](const Country& c) { return Gtk::manage(new Gtk::Label(c.isoCode)); },
      .initialValue = "nl",
      .onValuePicked = [&](const Country& c) { picked.push_back(c.isoCode); },
      .isExpanded = false,
      .itemHeight = 48,
      .isDense = false,
      .selectedItemBuilder =
          [&](const Country& c) {
            ++selectedBuilds;
            return Gtk::manage(new Gtk::Label("shown " + c.isoCode));
          },
      .iconDisabledColor = 0xFFDCDCDC,
      .iconEnabledColor = 0xFF000000,
      .iconSize = 24,
  }));
  Gtk::Window window;
  window.add(*dropdown);
  window.show_all();
  settle();
  EXPECT_EQ(dropdown->selectedCountry().isoCode, "NL");

  auto items = dropdown->menu().get_children();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_GE(items[1]->get_allocated_height(), 0);
  // The filter keeps list order, NL before US, so index 1 is US.
  dynamic_cast<Gtk::MenuItem*>(items[1])->activate();
  settle();
  EXPECT_EQ(dropdown->selectedCountry().isoCode, "US");
  EXPECT_EQ(picked, std::vector<std::string>{"US"});
  // One build for the initial NL and one for the picked US.
  EXPECT_EQ(selectedBuilds, 2);
}

TEST(CountryPickerDropdownTest, FlagsLoadFromTheBundleAt30By20) {
  startToolkit();
  for (const char* code : {"NL", "US"}) {
    SCOPED_TRACE(code);
    Gtk::Image* flag = CountryPickerUtils::getDefaultFlagImage(Country{code});
    auto pixbuf = flag->get_pixbuf();
    // The fallback image holds an icon name and no pixbuf, so a missing flag file fails here.
    ASSERT_TRUE(pixbuf) << CountryPickerUtils::packageAssetsFolder();
    EXPECT_EQ(pixbuf->get_width(), 30);
    EXPECT_EQ(pixbuf->get_height(), 20);
    // No container takes over this managed image, so the test deletes it itself.
    delete flag;
  }
}

}  // namespace
