/*
 * Drives the toggle button in an offscreen GTK window: a provider host supplies a light model, the
 * test finds the icon and button in the widget tree, clicks, and checks both model and icon.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_core_ui/widgets/vx_provider_host.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_dark_mode/vx_dark_mode_toggle_button.hpp"
#include "pkg_icons/vx_icon.hpp"

namespace {

// Keeps handling events for 200 ms rather than stopping at the first empty queue, so work that is
// queued a little later still runs.
void settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

// Depth-first search that tests the root itself before its children; gives the first match, or
// nullptr when there is none.
template <class W>
W* find(Gtk::Widget* root) {
  if (auto* hit = dynamic_cast<W*>(root)) return hit;
  if (auto* container = dynamic_cast<Gtk::Container*>(root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (W* hit = find<W>(child)) return hit;
    }
  }
  return nullptr;
}

TEST(DarkModeToggleTest, ShowsTheIconOfTheOtherModeAndFlipsOnClick) {
  Gtk::Main kit;
  // The test shares ownership of the model, so it can still read the mode after the click; the
  // provider is told not to dispose it.
  auto model = std::make_shared<VXDarkModeModel>(ThemeMode::light);
  Gtk::OffscreenWindow window;
  auto* host = Gtk::manage(new vx::ui::VXProviderHost(
      VXContext(),
      VXProvider::make<VXDarkModeModel>({.create = [model](const VXContext&) { return model; },
                                         .onCreated = nullptr,
                                         .disposeValue = false}),
      [](const VXContext& ctx) { return Gtk::manage(new VXDarkModeToggleButton(ctx, 24, 12)); }));
  window.add(*host);
  window.show_all();
  settle();
  ASSERT_NE(find<VXIcon>(host), nullptr);
  EXPECT_EQ(find<VXIcon>(host)->icon(), VXIcons::darkMode);
  EXPECT_EQ(find<VXIcon>(host)->iconSize(), 24);

  find<Gtk::Button>(host)->clicked();
  settle();
  EXPECT_EQ(model->mode(), ThemeMode::dark);
  // Searched for again, since the rebuild creates a new icon and an earlier pointer could dangle.
  EXPECT_EQ(find<VXIcon>(host)->icon(), VXIcons::lightMode);
  settle();
}

}  // namespace
