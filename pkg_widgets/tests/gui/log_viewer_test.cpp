#include <gtest/gtest.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <set>

#include "kvtest/x_input.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"
#include "pkg_widgets/vx_log_viewer.hpp"

namespace {

void startToolkit() { static Gtk::Main kit; }

void settle() { kvtest::settle(std::chrono::milliseconds(300)); }

std::set<guint32> colours(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  std::set<guint32> found;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const guint8* p = image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
      found.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  }
  return found;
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
  EXPECT_TRUE(seen.count(0xDC3545)) << "time and error text";
  EXPECT_TRUE(seen.count(0x2196F3)) << "info text";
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
  for (int i = 0; i < 150; ++i) store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Line " + std::to_string(i)));
  settle();
  auto lastRowInView = [](VXLogViewer& viewer) {
    auto rows = viewer.column().get_children();
    if (rows.empty()) return false;
    int x = 0, y = 0;
    rows.back()->translate_coordinates(viewer.scrolledWindow(), 0, 0, x, y);
    return y >= 0 && y + rows.back()->get_allocated_height() <= viewer.scrolledWindow().get_allocated_height();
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
  store->actions().add.call(VXLogInfo(ErrorSeverity::info, "Ready (0:00:01.000000)", {.bold = true}));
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

}  // namespace
