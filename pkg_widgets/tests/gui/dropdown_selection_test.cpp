#include <gtest/gtest.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>
#include <vector>

#include "pkg_widgets/dropdown_selection.hpp"
#include "pkg_widgets/select_dialog.hpp"
#include "pkg_widgets/vx_disabled.hpp"

namespace {

// One toolkit for the whole program: a second start in one process fails.
void startKit() { static Gtk::Main* kit = new Gtk::Main(); (void)kit; }

void settle(int ms = 200) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

struct Fixture {
  Gtk::Window window;
  DropdownSelection<std::string>* dropdown = nullptr;
  std::vector<std::string> changes;

  explicit Fixture(DropdownSelectionFields<std::string> fields, int width = 500, int height = 400) {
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
  dialog->manageItemsByFilter("WEEK");
  ASSERT_EQ(dialog->shown(), std::vector<std::size_t>{2});
  dialog->manageItemsByFilter("ar");
  ASSERT_EQ(dialog->shown(), (std::vector<std::size_t>{3}));
  dialog->manageItemsByFilter("e");
  ASSERT_EQ(dialog->shown(), (std::vector<std::size_t>{0, 1, 2, 3}));
  dialog->manageItemsByFilter("zz");
  EXPECT_TRUE(dialog->shown().empty());
  dialog->manageItemsByFilter("ar");

  settle();
  // Picture of the open menu, for a look by eye.
  const int w = f.window.get_allocated_width();
  const int fieldHeight = f.dropdown->get_allocated_height();
  const int menuHeight = dialog->get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w, fieldHeight + menuHeight);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  gtk_widget_draw(GTK_WIDGET(f.dropdown->gobj()), cr->cobj());
  cr->translate(0, fieldHeight);
  gtk_widget_draw(GTK_WIDGET(dialog->gobj()), cr->cobj());
  surface->write_to_png("dropdown_selection_open.png");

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
    f.dropdown->dismissMenu();
    settle();
  }
  startKit();
  SelectDialog empty({}, 224, [](std::size_t) {});
  EXPECT_TRUE(empty.shown().empty());
  EXPECT_TRUE(empty.list().get_children().empty());
}

}  // namespace
