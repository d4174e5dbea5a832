/*
 * Drives the picker inside an offscreen GTK window, and checks the country names and the text
 * delegate without one. The first test attaches a fake application to the navigator key and hands
 * a model to a provider host, then picks the US and looks at the model, the cookie and the newly
 * built dropdown. Intl's state and the navigator key outlive a test, so that test resets the one
 * and detaches the other at its end.
 */
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <map>

#include "country_picker/country_picker_dropdown.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_core_ui/widgets/vx_provider_host.hpp"
#include "pkg_locale/intl.hpp"
#include "pkg_locale/pkg_locale_text.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_locale/vx_locale_picker.hpp"

namespace {

// Runs the GTK loop for a fixed 200 ms instead of stopping at the first idle moment, so work that
// is queued a little later still gets its turn. The iterations do not block.
void settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

class FakeApplication : public IApplication {
 public:
  std::map<std::string, std::string> cookies;
  vx::Future<std::string> getCookie(const std::string& key) override {
    // For a missing key operator[] inserts and returns an empty string, which the model takes as
    // nothing stored.
    return vx::Future<std::string>::value(cookies[key]);
  }
  vx::Future<void> setCookie(const std::string& key, const std::string& value) override {
    cookies[key] = value;
    return vx::Future<void>::value();
  }
};

// Depth-first search that returns the first hit, or nullptr. It is needed because the picker keeps
// no pointer to the dropdown its consumer builds.
CountryPickerDropdown* dropdownIn(Gtk::Widget* root) {
  if (auto* hit = dynamic_cast<CountryPickerDropdown*>(root)) return hit;
  if (auto* container = dynamic_cast<Gtk::Container*>(root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (auto* hit = dropdownIn(child)) return hit;
    }
  }
  return nullptr;
}

TEST(LocalePickerTest, PickingEnglishSwitchesStoresAndShowsTheUsFlag) {
  // GTK must be initialised before any widget exists. Being declared first, it is also destroyed
  // last.
  Gtk::Main kit;
  Intl::resetForTesting();
  auto application = std::make_shared<FakeApplication>();
  navigatorKey().attach(VXContext().provide<IApplication>(application));
  auto model = std::make_shared<VXLocaleModel>();
  // Fixes the start at Dutch, so that picking the US is a real change and triggers a rebuild.
  model->setLocale("nl_NL");
  VXLocalePicker* picker = nullptr;
  Gtk::OffscreenWindow window;
  // The host gets the test's own model and leaves its disposal alone, since the test still reads
  // the model afterwards. The builder hands the picker out through the captured pointer.
  auto* host = Gtk::manage(new vx::ui::VXProviderHost(
      VXContext(),
      VXProvider::make<VXLocaleModel>({.create = [model](const VXContext&) { return model; },
                                       .onCreated = nullptr,
                                       .disposeValue = false}),
      [&](const VXContext& ctx) {
        picker = Gtk::manage(new VXLocalePicker(ctx, false, false, "userlocale"));
        return picker;
      }));
  window.add(*host);
  window.show_all();
  settle();
  CountryPickerDropdown* before = dropdownIn(picker);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->selectedCountry().isoCode, "NL");
  EXPECT_EQ(before->countries().size(), 2u);
  EXPECT_FALSE(picker->get_above_child()) << "enabled: clicks reach the dropdown";

  before->pick(Country{"US"});
  settle();
  EXPECT_EQ(model->locale(), "en_US");
  EXPECT_EQ(application->cookies["userlocale"], "en_US");
  // Searched again because the language change built a new dropdown; the earlier pointer may no
  // longer be valid.
  CountryPickerDropdown* after = dropdownIn(picker);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->selectedCountry().isoCode, "US");

  // The constructor already sets the flag that is checked, so this picker needs neither a window
  // nor a turn of the loop.
  VXLocalePicker busy(host->context(), false, true);
  EXPECT_TRUE(busy.get_above_child()) << "disabled: the picker takes the clicks itself";
  navigatorKey().detach();
  Intl::resetForTesting();
}

TEST(LocalePickerTest, NamesAndTextDelegate) {
  EXPECT_EQ(VXLocalePicker::translateCountry("NL"), "Nederlands");
  EXPECT_EQ(VXLocalePicker::translateCountry("US"), "English");
  EXPECT_THROW(VXLocalePicker::translateCountry("DE"), vx::ArgumentError);
  PkgLocaleTextDelegate delegate;
  EXPECT_TRUE(delegate.isSupported("nl"));
  EXPECT_TRUE(delegate.isSupported("en"));
  EXPECT_FALSE(delegate.isSupported("de"));
  EXPECT_FALSE(delegate.shouldReload());
  // No GTK loop runs in this test, so the future has to be complete on return.
  auto nl = delegate.load("nl");
  EXPECT_TRUE(nl.isCompleted()) << "loaded at once";
  EXPECT_EQ(nl.get()->localeName(), "nl");
  auto de = delegate.load("de");
  ASSERT_TRUE(de.hasError());
  try {
    de.get();
  } catch (const vx::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("de"), std::string::npos);
  }
}

}  // namespace
