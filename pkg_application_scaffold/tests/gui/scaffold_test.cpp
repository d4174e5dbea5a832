/*
 * Runs the scaffold and the failure screen in offscreen windows, so real layout and drawing can be
 * checked. Each test builds its widgets, lets the main loop work for a while, and then reads
 * sizes, build counts or pixels. Nothing is laid out or painted until that loop has run, so the
 * checks must come after it.
 */
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <string>

#include "pkg_application_scaffold/vx_app_bar.hpp"
#include "pkg_application_scaffold/vx_failed_application.hpp"
#include "pkg_application_scaffold/vx_scaffold.hpp"
#include "pkg_application_scaffold/vx_scaffold_model.hpp"
#include "pkg_core_ui/widgets/vx_provider_host.hpp"

namespace {

// The static makes the toolkit start once per process, however many tests call this.
void startToolkit() { static Gtk::Main kit; }

void settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  // An empty queue does not end the wait, because timers and frame updates may still add events
  // before the 150 ms are over.
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

// Packs a pixel as 0xRRGGBB and ignores alpha. Rows may be padded, so the row offset uses the row
// stride and not width times channels.
guint32 pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
  const guint8* p = image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The model is made outside the provider, which is told not to dispose of it, so the test can
// notify through the same object that the scaffold listens to. The builder lambdas store the
// widgets they make in local pointers, which is how the test reaches them.
TEST(ScaffoldTest, AppBarKeepsItsHeightAndTheFrameRebuildsWithItsModel) {
  startToolkit();
  auto model = std::make_shared<VXScaffoldModel>();
  VXScaffold* scaffold = nullptr;
  VXAppBar* bar = nullptr;
  Gtk::OffscreenWindow window;
  auto* host = Gtk::manage(new vx::ui::VXProviderHost(
      VXContext(),
      VXProvider::make<VXScaffoldModel>({.create = [model](const VXContext&) { return model; },
                                         .onCreated = nullptr,
                                         .disposeValue = false}),
      [&](const VXContext& ctx) {
        scaffold = Gtk::manage(new VXScaffold(
            ctx,
            [&](const VXContext& c) {
              bar = Gtk::manage(new VXAppBar(
                  c, [](const VXContext&) { return Gtk::manage(new Gtk::Label("Titel")); }));
              return bar;
            },
            [](const VXContext&) { return Gtk::manage(new Gtk::Label("body")); }));
        return scaffold;
      }));
  window.add(*host);
  window.set_default_size(400, 300);
  window.show_all();
  settle();
  // Stops the test here if the builder never ran, before the pointer is used.
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_allocated_height(), 56);
  EXPECT_TRUE(bar->actionRow().get_children().empty());
  EXPECT_EQ(scaffold->builds(), 1);

  // One notification must lead to exactly one more build.
  model->notifyListeners();
  settle();
  EXPECT_EQ(scaffold->builds(), 2);
}

// Reads the colours from the rendered image, then emits the link signal by hand in place of a
// click and expects the address to reach the launcher.
TEST(ScaffoldTest, FailureScreenShowsTheMessageWhiteOnRedWithYellowLinks) {
  startToolkit();
  std::string opened;
  Gtk::OffscreenWindow window;
  auto* app = Gtk::manage(
      new VXFailedApplication("KOVA", "Could not start.\nSee https://example.org/help for more.",
                              [&](const std::string& url) { opened = url; }));
  window.add(*app);
  window.set_default_size(500, 300);
  window.show_all();
  settle();
  auto image = window.get_pixbuf();
  ASSERT_TRUE(image);
  image->save("failed_application.png", "png");

  Gtk::Allocation panel = app->panel().get_allocation();
  // Three pixels in from the corner is inside the 16 pixel margin of the message, so no text can
  // cover this point.
  EXPECT_EQ(pixelAt(image, panel.get_x() + 3, panel.get_y() + 3), 0xF44336u) << "red panel";
  bool yellow = false, white = false;
  for (int y = panel.get_y(); y < panel.get_y() + panel.get_height(); ++y) {
    for (int x = panel.get_x(); x < panel.get_x() + panel.get_width(); ++x) {
      const guint32 p = pixelAt(image, x, y);
      // Glyph edges are blended with the red, so one fully covered pixel of each exact colour is
      // enough.
      yellow = yellow || p == 0xFFEB3Bu;
      white = white || p == 0xFFFFFFu;
    }
  }
  EXPECT_TRUE(yellow) << "the link is yellow";
  EXPECT_TRUE(white) << "the rest of the text is white";
  EXPECT_TRUE(app->messageLabel().get_selectable());
  // The label returns its text without the markup, so the link must read as it did in the message.
  EXPECT_EQ(app->messageLabel().get_text(),
            "Could not start.\nSee https://example.org/help for more.");

  gboolean handled = FALSE;
  g_signal_emit_by_name(app->messageLabel().gobj(), "activate-link", "https://example.org/help",
                        &handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(opened, "https://example.org/help");
}

}  // namespace
