/*
 * Checks the footer's version check, package link, error icon and logos, and the build data
 * compiled into the program. The version test replaces the clock and the URL opener, so it needs
 * neither a real five-second wait nor a browser. The drawing test only counts dark pixels, which
 * shows that something was painted but not what.
 */
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <string>
#include <vector>

#include "kvtest/x_input.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/this_build.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/blink_text.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"
#include "pkg_widgets/vx_launch_url.hpp"
#include "pkg_widgets/vx_package_page.hpp"
#include "pkg_widgets/vx_package_version.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace {

using namespace std::chrono_literals;

using kvtest::settle;

// Pixels of the image that differ clearly from white.
int inkIn(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  int ink = 0;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const guint8* p =
          image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
      // The sum runs to 765 for white; below 600 means an average under 200 per channel, so faint
      // shading is not counted.
      if (p[0] + p[1] + p[2] < 600) ++ink;
    }
  }
  return ink;
}

struct FooterControls : ::testing::Test {
  static void SetUpTestSuite() {
    // Makes the toolkit only if the process has none yet, and leaves it alive for later suites.
    if (Gtk::Main::instance() == nullptr) new Gtk::Main();
  }
  const VXContext context = VXContext().provide(std::make_shared<VXBuildVersion>(
      VXBuildVersion{"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 7", "Version 1.2.3"}));
};

TEST_F(FooterControls, VersionCheckRunsOnceAfterFiveSecondsAndShowsItsOutcome) {
  vx::FakeScheduler clock;
  // The fake clock must be in place before the widget is built, so that its delayed check is
  // scheduled there.
  vx::ScopedScheduler scoped(clock);
  int checks = 0;
  VXPackageVersionState outcome{"https://packages.example/packages/kovaslip", "Download 1.3.0",
                                false};
  Gtk::OffscreenWindow window;
  auto* version = Gtk::manage(new VXBuildVersionText(context, true, [&] {
    ++checks;
    return outcome;
  }));
  window.add(*version);
  window.show_all();
  // One millisecond short of five seconds must not start the check; the next one does.
  clock.advance(4999ms);
  EXPECT_EQ(checks, 0);
  clock.advance(1ms);
  settle(300ms);
  EXPECT_EQ(checks, 1);
  Gtk::Widget* link = version->packageVersion().link();
  ASSERT_NE(link, nullptr) << "a newer version shows the link";
  // The link is a container with one child, the blinking text.
  auto* blink = dynamic_cast<BlinkText*>(dynamic_cast<Gtk::Bin*>(link)->get_child());
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->get_text(), "Download 1.3.0");

  std::vector<std::string> opened;
  // Opened addresses are collected in a local list. The opener is reset right after the click
  // because it would otherwise keep a reference to that list.
  VXLaunchUrl::setOpenerForTesting([&](const std::string& url) { opened.push_back(url); });
  version->packageVersion().ON_DownloadClick();
  VXLaunchUrl::setOpenerForTesting({});
  EXPECT_EQ(opened, std::vector<std::string>{"https://packages.example/packages/kovaslip"});

  VXPackageVersionState failed;
  failed.failed = true;
  // Showing a failed state must replace the link from the successful check with the error icon.
  version->packageVersion().show(failed);
  EXPECT_EQ(version->packageVersion().link(), nullptr);
  auto* tooltip = dynamic_cast<VXTooltip*>(version->packageVersion().errorIcon());
  ASSERT_NE(tooltip, nullptr) << "a failed check shows the error icon";
  EXPECT_TRUE(tooltip->showsTooltip());
  EXPECT_EQ(tooltip->get_tooltip_text(), "Could not fetch version info");
}

TEST_F(FooterControls, PackagePageIconAndLogoDrawInk) {
  Gtk::OffscreenWindow window;
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10));
  auto* about = Gtk::manage(new VXAbout(context, "KOVA - pakbonnen"));
  auto* page = Gtk::manage(new VXPackagePage(context));
  row->pack_start(*about, Gtk::PACK_SHRINK);
  row->pack_start(*page, Gtk::PACK_SHRINK);
  window.add(*row);
  window.show_all();
  settle(200ms);
  auto image = window.get_pixbuf();
  ASSERT_TRUE(image);
  // Cuts one widget out of the picture. The row fills the window from its corner, so positions in
  // the row are also positions in the image.
  auto part = [&](Gtk::Widget& w) {
    int x = 0, y = 0;
    w.translate_coordinates(*row, 0, 0, x, y);
    return Gdk::Pixbuf::create_subpixbuf(image, x, y, w.get_allocated_width(),
                                         w.get_allocated_height());
  };
  EXPECT_GT(inkIn(part(*page)), 20) << "the package-server icon is drawn";
  EXPECT_GT(inkIn(part(*about)), 20) << "the logo is drawn";
}

TEST(ThisBuild, CarriesTheBuildsDateRevisionAndVersion) {
  const VXBuildVersion build = ThisBuild::version("kovaslip");
  EXPECT_EQ(build.packageName, "kovaslip");
  const std::string year = VXAbout::buildYear(build.build);
  ASSERT_EQ(year.size(), 4u) << build.build;
  EXPECT_GE(std::stoi(year), 2024);
  // Equal length to a sample text is a light check that the date and time are complete.
  EXPECT_EQ(build.build.size(), std::string("Build 2026-09-29 - 12:36:10").size()) << build.build;
  // This needs a build that had a git revision to fill in; the default of 0 fails.
  EXPECT_NE(build.revision, "Revision 0") << "the git revision is filled in";
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(build.version.rfind("Version ", 0), 0u);
}

}  // namespace
