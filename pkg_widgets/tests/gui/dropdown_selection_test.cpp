/*
 * Opens real dropdowns in GTK windows and checks filtering, choosing, dismissing, size and
 * placement of the menu. Most tests drive the dropdown through its methods; the Escape test sends
 * real mouse and key input. Opening and closing take effect through the main loop, so the tests
 * settle or wait before they look at the result. Without an overlay around the field the menu
 * shows in a popover, and with one it becomes a panel inside that overlay.
 */
#include "pkg_widgets/dropdown_selection.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>
#include <vector>

#include "kvtest/x_input.hpp"
#include "pkg_widgets/select_dialog.hpp"
#include "pkg_widgets/vx_disabled.hpp"

namespace {

// One toolkit for the whole program: a second start in one process fails.
void startKit() {
  // Kept for the life of the process and never deleted; later calls find it already made.
  static Gtk::Main* kit = new Gtk::Main();
  (void)kit;
}

void settle(int ms = 200) { kvtest::settle(std::chrono::milliseconds(ms)); }

// Holds one dropdown in its own window and records what it reports. The callback captures this
// object's address, so a fixture must stay where it was built.
struct Fixture {
  Gtk::Window window;
  DropdownSelection<std::string>* dropdown = nullptr;
  std::vector<std::string> changes;

  explicit Fixture(DropdownSelectionFields<std::string> fields, int width = 500, int height = 400) {
    // Replaces any callback the caller had set. A cleared choice is recorded as the word
    // "nothing".
    fields.onChanged = [this](std::optional<std::string> item) {
      changes.push_back(item.value_or("nothing"));
    };
    dropdown = Gtk::manage(new DropdownSelection<std::string>(VXContext(), std::move(fields)));
    dropdown->set_valign(Gtk::ALIGN_START);
    window.add(*dropdown);
    window.set_default_size(width, height);
    window.show_all();
    settle();
  }
};

DropdownSelectionFields<std::string> sheets(std::optional<std::string> selected = std::nullopt) {
  DropdownSelectionFields<std::string> fields;
  // Tests refer to these by index, so their order matters: 0 Verdeling, 1 Winkels, 2 Overzicht
  // week, 3 Archief.
  fields.items = {"Verdeling", "Winkels", "Overzicht week", "Archief"};
  fields.selectedItem = std::move(selected);
  return fields;
}

TEST(DropdownSelectionTest, FilterThenChooseTellsTheCallerOnceAndShowsTheItem) {
  startKit();
  Fixture f(sheets());
  EXPECT_EQ(f.dropdown->shownText(), "");
  f.dropdown->openMenu();
  settle();
  ASSERT_TRUE(f.dropdown->menuOpen());
  EXPECT_TRUE(f.dropdown->focused());
  SelectDialog* dialog = f.dropdown->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->shown().size(), 4u);
  // Each filter starts again from the full list and gives indexes into it: "WEEK" leaves 2, "ar"
  // then leaves 3, and "e" brings all four back.
  dialog->manageItemsByFilter("WEEK");
  ASSERT_EQ(dialog->shown(), std::vector<std::size_t>{2});
  dialog->manageItemsByFilter("ar");
  ASSERT_EQ(dialog->shown(), (std::vector<std::size_t>{3}));
  dialog->manageItemsByFilter("e");
  ASSERT_EQ(dialog->shown(), (std::vector<std::size_t>{0, 1, 2, 3}));
  dialog->manageItemsByFilter("zz");
  EXPECT_TRUE(dialog->shown().empty());
  // Leaves Archief as the only row for the choice below.
  dialog->manageItemsByFilter("ar");

  settle();
  // Picture of the open menu, for a look by eye.
  const int w = f.window.get_allocated_width();
  const int fieldHeight = f.dropdown->get_allocated_height();
  const int menuHeight = dialog->get_allocated_height();
  // The field and its popover menu are separate surfaces, so they are drawn one below the other
  // into a single image as tall as both.
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, fieldHeight + menuHeight);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  gtk_widget_draw(GTK_WIDGET(f.dropdown->gobj()), cr->cobj());
  cr->translate(0, fieldHeight);
  gtk_widget_draw(GTK_WIDGET(dialog->gobj()), cr->cobj());
  surface->write_to_png("dropdown_selection_open.png");

  // The argument counts rows as filtered, so row 0 stands for item 3. Taken as an index into the
  // full list it would give Verdeling.
  dialog->choose(0);  // "Archief", the one filtered row
  settle();
  EXPECT_EQ(f.changes, std::vector<std::string>{"Archief"});
  EXPECT_EQ(f.dropdown->shownText(), "Archief");
  EXPECT_FALSE(f.dropdown->menuOpen());
  EXPECT_FALSE(f.dropdown->focused());

  // The same selectedItem again keeps the choice on show; a different one replaces it.
  f.dropdown->update(sheets());
  EXPECT_EQ(f.dropdown->shownText(), "Archief");
  f.dropdown->update(sheets("Winkels"));
  EXPECT_EQ(f.dropdown->shownText(), "Winkels");
}

TEST(DropdownSelectionTest, DismissingChangesNothingAndDisabledIgnoresTaps) {
  startKit();
  Fixture f(sheets("Verdeling"));
  f.dropdown->openMenu();
  settle();
  f.dropdown->dismissMenu();
  settle();
  EXPECT_TRUE(f.changes.empty());
  EXPECT_EQ(f.dropdown->shownText(), "Verdeling");
  EXPECT_FALSE(f.dropdown->focused());

  auto fields = sheets("Verdeling");
  // Even a direct call to open the menu must do nothing once the field is disabled.
  fields.disabled = true;
  f.dropdown->update(fields);
  f.dropdown->openMenu();
  settle();
  EXPECT_FALSE(f.dropdown->menuOpen());
}

TEST(DropdownSelectionTest, PanelHeightIsCappedByTheWindowAndEmptyListSaysSo) {
  struct Case {
    int width, height;
    int expected;
  };
  // At 500 by 200 the window is landscape and the cap is 0.8 * 200 = 160. At 250 by 300 it is 0.7
  // * 300 = 210. At 500 by 600 the cap of 420 is above the list's 224, which then stands.
  for (const Case c : {Case{500, 200, 160}, Case{250, 300, 210}, Case{500, 600, 224}}) {
    startKit();
    DropdownSelectionFields<std::string> fields;
    fields.items = {"Verdeling", "Winkels"};
    Fixture f(fields, c.width, c.height);
    f.dropdown->openMenu();
    settle();
    ASSERT_NE(f.dropdown->dialog(), nullptr);
    EXPECT_EQ(static_cast<int>(f.dropdown->dialog()->height()), c.expected)
        << c.width << "x" << c.height;
    // The menu is closed and the loop settled before the fixture's window is destroyed at the end
    // of the pass.
    f.dropdown->dismissMenu();
    settle();
  }
  startKit();
  // A dialog without items must build without rows; its choice callback has nothing to do.
  SelectDialog empty({}, 224, [](std::size_t) {});
  EXPECT_TRUE(empty.shown().empty());
  EXPECT_TRUE(empty.list().get_children().empty());
}

TEST(DropdownSelectionTest, MenuHangsFlushUnderTheFieldOnItsNearerSideInsideTheOverlay) {
  struct Case {
    const char* name;
    Gtk::Align halign, valign;
    bool rightAligned, movedUp;
  };
  for (const Case c : {Case{"near the left edge", Gtk::ALIGN_START, Gtk::ALIGN_START, false, false},
                       Case{"near the right edge", Gtk::ALIGN_END, Gtk::ALIGN_START, true, false},
                       Case{"near the bottom", Gtk::ALIGN_START, Gtk::ALIGN_END, false, true}}) {
    SCOPED_TRACE(c.name);
    startKit();
    Gtk::Window window;
    Gtk::Overlay overlay;
    Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
    DropdownSelectionFields<std::string> fields = sheets();
    auto* dropdown = Gtk::manage(new DropdownSelection<std::string>(VXContext(), fields));
    // A fixed width of 200 in a window of 600 leaves the field clearly nearer one side.
    dropdown->set_size_request(200, -1);
    dropdown->set_halign(c.halign);
    dropdown->set_valign(c.valign);
    dropdown->set_margin_start(20);
    dropdown->set_margin_end(20);
    dropdown->set_margin_top(20);
    dropdown->set_margin_bottom(20);
    // Expanding gives the dropdown's slot the whole page; without that spare room the alignments
    // could not push the field to the right or the bottom.
    page.pack_start(*dropdown, Gtk::PACK_EXPAND_WIDGET);
    overlay.add(page);
    window.add(overlay);
    window.set_default_size(600, 500);
    window.show_all();
    settle();
    dropdown->openMenu();
    settle();
    ASSERT_NE(dropdown->menuPanel(), nullptr) << "the menu opens in the overlay";
    EXPECT_EQ(dropdown->menuHost(), &overlay);
    int fx = 0, fy = 0, mx = 0, my = 0;
    // Field and menu are both measured from the overlay's corner, so their edges can be compared
    // directly.
    dropdown->translate_coordinates(overlay, 0, 0, fx, fy);
    dropdown->menuPanel()->translate_coordinates(overlay, 0, 0, mx, my);
    const int fw = dropdown->get_allocated_width(), fh = dropdown->get_allocated_height();
    const int mw = dropdown->menuPanel()->get_allocated_width();
    const int mh = dropdown->menuPanel()->get_allocated_height();
    // Right edges are compared as x plus width, since the menu need not be as wide as the field.
    if (c.rightAligned) {
      EXPECT_NEAR(mx + mw, fx + fw, 1);
    } else {
      EXPECT_NEAR(mx, fx, 1);
    }
    if (c.movedUp) {
      EXPECT_EQ(my + mh, overlay.get_allocated_height()) << "ends at the overlay's bottom edge";
    } else {
      EXPECT_NEAR(my, fy + fh, 1) << "top at the field's bottom edge";
    }
    // A tap outside the menu dismisses it and changes nothing.
    dropdown->dismissMenu();
    settle();
    EXPECT_FALSE(dropdown->menuOpen());
    // The one child left is the page itself.
    EXPECT_EQ(overlay.get_children().size(), 1u) << "the menu and its barrier are gone";
  }
}

// Escape closes the menu opened by a tap, wherever it shows, and leaves the choice alone.
TEST(DropdownSelectionTest, EscapeClosesTheMenuAndChangesNothing) {
  for (const bool inOverlay : {true, false}) {
    SCOPED_TRACE(inOverlay ? "menu in the overlay" : "menu in a popover");
    startKit();
    Gtk::Window window;
    Gtk::Overlay overlay;
    std::vector<std::string> changes;
    DropdownSelectionFields<std::string> fields = sheets("Winkels");
    fields.onChanged = [&](std::optional<std::string> item) {
      changes.push_back(item.value_or("nothing"));
    };
    auto* dropdown = Gtk::manage(new DropdownSelection<std::string>(VXContext(), fields));
    dropdown->set_valign(Gtk::ALIGN_START);
    if (inOverlay) {
      overlay.add(*dropdown);
      window.add(overlay);
    } else {
      window.add(*dropdown);
    }
    window.set_default_size(500, 400);
    window.show_all();
    // A click needs a screen position, so the field must be mapped and have its real width first.
    ASSERT_TRUE(kvtest::pumpUntil(
        [&] { return dropdown->get_mapped() && dropdown->get_allocated_width() > 100; }));
    kvtest::click(kvtest::onScreen(*dropdown, 40, dropdown->get_allocated_height() / 2.0));
    // Escape goes to whatever holds the keyboard focus, so the key is sent only after the menu is
    // open and the field reports focus.
    ASSERT_TRUE(kvtest::pumpUntil([&] { return dropdown->menuOpen() && dropdown->focused(); }));
    settle();
    kvtest::xdotool("key Escape");
    ASSERT_TRUE(kvtest::pumpUntil([&] { return !dropdown->menuOpen(); }));
    // Settling after the close gives a late change report time to arrive before the list is
    // checked for being empty.
    settle();
    EXPECT_FALSE(dropdown->focused());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown->shownText(), "Winkels");
    if (inOverlay) {
      EXPECT_EQ(overlay.get_children().size(), 1u) << "panel and barrier gone";
    }
  }
}

}  // namespace
