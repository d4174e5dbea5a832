#include <gtest/gtest.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvtest/x_input.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"
#include "pkg_widgets/vx_log_viewer.hpp"

namespace {

void startToolkit() { static Gtk::Main kit; }

void settle() { kvtest::settle(std::chrono::milliseconds(300)); }

std::map<guint32, int> colours(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  std::map<guint32, int> found;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const guint8* p =
          image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
      ++found[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
  }
  return found;
}

// Whether text in `ink` over `background` shows among the colours: a pixel at least half covered
// by it, whatever the font (anti-aliasing blends the two, one coverage for all channels).
bool showsInk(const std::map<guint32, int>& seen, guint32 ink, guint32 background) {
  for (const auto& [pixel, count] : seen) {
    double low = 1, high = 0;
    bool blended = true;
    for (int shift : {16, 8, 0}) {
      const int c = static_cast<int>((ink >> shift) & 0xFF);
      const int b = static_cast<int>((background >> shift) & 0xFF);
      const int p = static_cast<int>((pixel >> shift) & 0xFF);
      if (std::abs(c - b) < 24) {
        blended = blended && std::abs(p - b) <= 24;
        continue;
      }
      const double coverage = static_cast<double>(p - b) / (c - b);
      low = std::min(low, coverage);
      high = std::max(high, coverage);
    }
    if (blended && low >= 0.5 && high <= 1.05 && high - low <= 0.15) return true;
  }
  return false;
}

TEST(LogViewerTest, LinesShowTimeAndMessageInTheirColoursAndWeights) {
  startToolkit();
  auto store = std::make_shared<VXLogViewerStore>();
  Gtk::OffscreenWindow window;
  auto* viewer = Gtk::manage(new VXLogViewer(VXContext(), store, 10));
  window.add(*viewer);
  window.set_default_size(700, 200);
  window.show_all();
  settle();
  EXPECT_TRUE(viewer->column().get_children().empty()) << "an empty store shows nothing";

  store->actions().add.call(VXLogInfo(ErrorSeverity::error, "Failed", {.bold = true}));
  store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Started"));
  settle();
  auto rows = viewer->column().get_children();
  ASSERT_EQ(rows.size(), 2u);
  auto labelsOf = [](Gtk::Widget* row) { return dynamic_cast<Gtk::Box*>(row)->get_children(); };
  auto* boldMessage = dynamic_cast<Gtk::Label*>(labelsOf(rows[0])[1]);
  auto* plainMessage = dynamic_cast<Gtk::Label*>(labelsOf(rows[1])[1]);
  EXPECT_EQ(boldMessage->get_text(), "Failed");
  EXPECT_NE(boldMessage->get_label().find("weight=\"700\""), std::string::npos);
  EXPECT_NE(plainMessage->get_label().find("weight=\"400\""), std::string::npos);
  EXPECT_EQ(labelsOf(rows[0])[0]->get_allocated_width(), 170);

  auto image = window.get_pixbuf();
  image->save("log_viewer.png", "png");
  const auto seen = colours(image);
  // The background is what most pixels show.
  const guint32 background =
      std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  EXPECT_TRUE(showsInk(seen, 0xDC3545, background)) << "time and error text";
  EXPECT_TRUE(showsInk(seen, 0x2196F3, background)) << "info text";
  EXPECT_FALSE(showsInk(seen, 0x198754, background)) << "no other colour's ink";
}

TEST(LogViewerTest, BuildVersionLineNeedsAProvidedVersion) {
  startToolkit();
  const VXContext context = VXContext().provide(std::make_shared<VXBuildVersion>());
  VXBuildVersionText text(context);
  EXPECT_EQ(text.label().get_text(), "Build 1970-01-01 - 00:00:00 • Revision 0 • Version 0.0.0");
  EXPECT_THROW(VXBuildVersionText{VXContext()}, vx::Exception);

  VXAbout about(VXContext(), "KOVA - pakbonnen");
  EXPECT_EQ(about.get_tooltip_text().substr(5), " KOVA - pakbonnen");
  EXPECT_NE(dynamic_cast<Gtk::Image*>(about.get_child()), nullptr) << "the logo is found";
}

// The last line after a run (the limit lifted) and in a viewer built anew: in view, until the user
// scrolls away from it.
TEST(LogViewerTest, ShowingAllLinesKeepsTheEndInViewUntilTheUserScrollsAway) {
  startToolkit();
  auto store = std::make_shared<VXLogViewerStore>();
  for (int i = 0; i < 150; ++i)
    store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Line " + std::to_string(i)));
  settle();
  auto lastRowInView = [](VXLogViewer& viewer) {
    auto rows = viewer.column().get_children();
    if (rows.empty()) return false;
    int x = 0, y = 0;
    rows.back()->translate_coordinates(viewer.scrolledWindow(), 0, 0, x, y);
    return y >= 0 && y + rows.back()->get_allocated_height() <=
                         viewer.scrolledWindow().get_allocated_height();
  };
  {
    Gtk::OffscreenWindow window;
    auto* viewer = Gtk::manage(new VXLogViewer(VXContext(), store, 10));
    window.add(*viewer);
    window.set_default_size(700, 200);
    window.show_all();
    settle();
    EXPECT_TRUE(lastRowInView(*viewer)) << "a new viewer opens at the end";
  }

  Gtk::OffscreenWindow window;
  auto* viewer = Gtk::manage(new VXLogViewer(VXContext(), store, 10, 100));
  window.add(*viewer);
  window.set_default_size(700, 200);
  window.show_all();
  settle();
  // The run's end: the limit lifted, then its last line.
  viewer->setMaxLines(VXLogViewerState::kAllLines);
  store->actions().add.call(
      VXLogInfo(ErrorSeverity::info, "Ready (0:00:01.000000)", {.bold = true}));
  settle();
  ASSERT_EQ(viewer->column().get_children().size(), 151u);
  EXPECT_TRUE(lastRowInView(*viewer)) << "the last line of the run is in view";
  EXPECT_TRUE(viewer->followsEnd());

  // Scrolled up by the user, the view stays where it was put.
  viewer->scrolledWindow().get_vadjustment()->set_value(0);
  store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Late"));
  settle();
  EXPECT_FALSE(viewer->followsEnd());
  EXPECT_EQ(viewer->scrolledWindow().get_vadjustment()->get_value(), 0);
}

// A new line builds one row, however long the log: the 1,000th costs what the 10th did. While
// the latest 100 are shown the oldest row leaves as the newest comes; lifting the limit builds
// only the rows it brings back, in the log's order.
TEST(LogViewerTest, ANewLineBuildsOneRowHoweverLongTheLog) {
  startToolkit();
  auto store = std::make_shared<VXLogViewerStore>();
  for (const double limit : {100.0, VXLogViewerState::kAllLines}) {
    SCOPED_TRACE(limit);
    store->actions().clear.call();
    settle();
    Gtk::OffscreenWindow window;
    auto* viewer = Gtk::manage(new VXLogViewer(VXContext(), store, 10, limit));
    window.add(*viewer);
    window.set_default_size(700, 200);
    window.show_all();
    auto textOf = [](Gtk::Widget* row) {
      auto cells = dynamic_cast<Gtk::Box*>(row)->get_children();
      return std::string(dynamic_cast<Gtk::Label*>(cells[1])->get_text());
    };
    std::vector<std::size_t> cost;
    for (int i = 1; i <= 1000; ++i) {
      const std::size_t before = viewer->rowsBuilt();
      store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Line " + std::to_string(i)));
      // The add action reaches the viewer through the event loop.
      ASSERT_TRUE(kvtest::pumpUntil([&] { return viewer->rowsBuilt() > before; }));
      cost.push_back(viewer->rowsBuilt() - before);
    }
    settle();
    EXPECT_EQ(cost[9], 1u);
    EXPECT_EQ(cost[999], 1u);
    EXPECT_EQ(*std::max_element(cost.begin(), cost.end()), 1u);
    auto rows = viewer->column().get_children();
    const std::size_t shown = std::isinf(limit) ? 1000 : 100;
    ASSERT_EQ(rows.size(), shown);
    EXPECT_EQ(textOf(rows.front()), "Line " + std::to_string(1001 - shown));
    EXPECT_EQ(textOf(rows.back()), "Line 1000");

    // The run's end: all entries, each built once.
    const std::size_t before = viewer->rowsBuilt();
    viewer->setMaxLines(VXLogViewerState::kAllLines);
    settle();
    rows = viewer->column().get_children();
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(viewer->rowsBuilt() - before, 1000 - shown);
    for (const std::size_t i : {0, 1, 899, 900, 999})
      EXPECT_EQ(textOf(rows[i]), "Line " + std::to_string(i + 1));
    // The next run: back to the latest 100, nothing built, then cleared.
    viewer->setMaxLines(100);
    EXPECT_EQ(viewer->column().get_children().size(), 100u);
    EXPECT_EQ(viewer->rowsBuilt() - before, 1000 - shown);
    store->actions().clear.call();
    ASSERT_TRUE(kvtest::pumpUntil([&] { return viewer->column().get_children().empty(); }));
  }
}

}  // namespace
