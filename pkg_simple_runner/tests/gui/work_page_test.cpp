/*
 * Checks two widgets on their own: the progress panel, which follows its page model, and the
 * header icon, which takes a short name and a colour from a title. The panel test changes only the
 * model and reads the outcome from the panel's bar and counter, so it covers the link between them
 * as well.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>

#include "pkg_simple_runner/header_icon.hpp"
#include "pkg_simple_runner/worker_progress.hpp"

namespace {

void pump() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

struct Gui : ::testing::Test {
  static void SetUpTestSuite() {
    if (Gtk::Main::instance() == nullptr) new Gtk::Main();
  }
};

TEST_F(Gui, ProgressPanelFollowsTheModel) {
  SimpleRunnerPageModel model;
  Gtk::OffscreenWindow window;
  // The panel refers to `model`, which is declared before the window and therefore outlives both.
  auto* panel = Gtk::manage(new WorkerProgress(model));
  window.add(*panel);
  window.show_all();
  pump();

  model.setCurrent(3);
  model.setTotal(0);  // never below 1: the counter stays hidden
  EXPECT_EQ(model.total(), 1);
  EXPECT_FALSE(panel->counter().get_visible());

  model.setTotal(10);
  pump();
  // The current value of 3, set while the total was still 1, is kept: 3 / 10 = 0.3.
  EXPECT_DOUBLE_EQ(panel->bar().get_fraction(), 0.3);
  EXPECT_EQ(panel->counter().get_text(), "3 / 10");
  EXPECT_TRUE(panel->counter().get_visible());

  // No known position: a segment sweeps the bar instead of a value.
  EXPECT_FALSE(panel->bar().indeterminate());
  model.setCurrent(-1);
  EXPECT_TRUE(panel->bar().indeterminate());
  model.setCurrent(3);
  EXPECT_FALSE(panel->bar().indeterminate());

  auto image = window.get_pixbuf();
  ASSERT_TRUE(image);
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  if (bundle)
    image->save(std::filesystem::path(bundle).parent_path() / "worker_progress.png", "png");
}

TEST_F(Gui, HeaderIconShortNameAndColour) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"KOVA - pakbonnen", "KOVA"}, {"Stickers maken", "Stickers"}, {"Single", "Single"}};
  for (const auto& [title, shortName] : cases) {
    EXPECT_EQ(HeaderIcon::_split(title), shortName) << title;
  }
  // Both titles shorten to KOVA and must get the same colour, although the rest differs.
  EXPECT_EQ(HeaderIcon("KOVA - pakbonnen").color(), HeaderIcon("KOVA - stickers").color());
}

}  // namespace
