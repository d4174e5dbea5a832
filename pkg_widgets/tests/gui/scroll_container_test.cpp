/*
 * Checks that a delayed jump to the bottom lands on the end as it is when the jump runs, not as it
 * was when the jump was asked for. The test overfills a container, asks for the scroll, adds more
 * rows before events run again, and then compares the offset with the adjustment's range.
 */
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>

#include "pkg_widgets/vx_scroll_container.hpp"

namespace {

void runFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

}  // namespace

TEST(VXScrollContainerGuiTest, ScrollToBottomReadsTheEndWhenItJumps) {
  static Gtk::Main* kit = new Gtk::Main();
  (void)kit;
  Gtk::OffscreenWindow window;
  window.set_size_request(200, 150);
  auto* lines = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  for (int i = 0; i < 40; ++i) lines->pack_start(*Gtk::manage(new Gtk::Label("line")));
  auto* container = Gtk::manage(new VXScrollContainer(VXContext(), *lines));
  window.add(*container);
  window.show_all();
  runFor(100);
  auto adj = container->verticalController();
  ASSERT_GT(adj->get_upper(), adj->get_page_size());

  container->doScrollToBottom();
  EXPECT_EQ(adj->get_value(), 0) << "not at once";
  // No event has run since the request, so these rows come before the jump and move the end
  // further down.
  for (int i = 0; i < 40; ++i) lines->pack_start(*Gtk::manage(new Gtk::Label("more")));
  lines->show_all();
  runFor(200);
  EXPECT_DOUBLE_EQ(adj->get_value(), adj->get_upper() - adj->get_page_size());
  EXPECT_GT(adj->get_value(), 40 * 10) << "the lines added meanwhile are included";
}
