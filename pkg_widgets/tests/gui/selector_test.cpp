/*
 * Drives the single file selector through its real buttons while fakes stand in for the file
 * chooser and the cookie store. One test picks a file, clears it and disables the selector; the
 * other follows the folder button's tooltip while the chooser is held open. The chooser is
 * installed through a static call, so each test installs its own before pressing a button and ends
 * by installing null. Results arrive through the event loop, which is why presses are followed by
 * settling or pumping before anything is checked.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "kvtest/temp_dir.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_widgets/vx_border_container.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_single_file_selector.hpp"

namespace {

void settle() { kvtest::settle(std::chrono::milliseconds(200)); }

// One toolkit for the whole program: a second start in one process fails.
void startKit() {
  // Created on the first call and never deleted, so the toolkit is not torn down while other
  // statics are being destroyed at exit.
  static Gtk::Main* kit = new Gtk::Main();
  (void)kit;
}

class FakeChooser : public VXFileChooserChannel {
 public:
  nlohmann::json reply;
  // Hands back a future that already holds the reply, so a pick needs no further answer from the
  // test.
  vx::Future<nlohmann::json> invokeMethod(const std::string&, const nlohmann::json&) override {
    return vx::Future<nlohmann::json>::value(reply);
  }
};

class FakeApplication : public IApplication {
 public:
  std::map<std::string, std::string> cookies;
  vx::Future<std::string> getCookie(const std::string& key) override {
    // Looking up an unknown key with operator[] also inserts it, so a cookie that was only asked
    // for appears in the map as well.
    return vx::Future<std::string>::value(cookies[key]);
  }
  vx::Future<void> setCookie(const std::string& key, const std::string& value) override {
    cookies[key] = value;
    return vx::Future<void>::value();
  }
};

// A chooser that stays open until the test answers it.
class OpenChooser : public VXFileChooserChannel {
 public:
  // The future given out by invokeMethod stays pending until the test completes this, which keeps
  // the selector in its picking state for as long as the test wants.
  vx::Completer<nlohmann::json> answer;
  int opened = 0;
  vx::Future<nlohmann::json> invokeMethod(const std::string&, const nlohmann::json&) override {
    ++opened;
    return answer.future();
  }
};

// Whether a tooltip is on screen.
bool tooltipShown() {
  bool shown = false;
  // The list itself belongs to the caller, but the windows in it do not: it is freed below without
  // releasing its elements. A tooltip window can exist while hidden, so being mapped is what
  // counts.
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    auto* widget = GTK_WIDGET(w->data);
    if (std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkTooltipWindow" &&
        gtk_widget_get_mapped(widget)) {
      shown = true;
    }
  }
  g_list_free(windows);
  return shown;
}

// Keeps the order of the row's children. The folder button is the last one; once a file is chosen
// the clear button stands before it, so front() and back() tell the two apart.
std::vector<VXFilledButton*> buttonsIn(Gtk::Box& row) {
  std::vector<VXFilledButton*> buttons;
  for (Gtk::Widget* child : row.get_children()) {
    if (auto* b = dynamic_cast<VXFilledButton*>(child)) buttons.push_back(b);
  }
  return buttons;
}

std::string captionOf(Gtk::Box& row) {
  // The first child of the row has to be the bordered box. The texts in parentheses stand for a
  // missing box or caption, so a failed comparison shows which of the two was absent.
  auto* box = dynamic_cast<VXBorderContainer*>(row.get_children().front());
  if (box == nullptr) return "(no bordered box)";
  auto* label = dynamic_cast<Gtk::Label*>(box->frame().get_label_widget());
  return label ? std::string(label->get_text()) : "(no caption)";
}

TEST(SelectorTest, PickingShowsTheNameAndAClearButtonThatEmptiesIt) {
  startKit();
  kvtest::TempDir dir;
  const auto file = dir.write("verdeling.xlsx", "x");
  auto chooser = std::make_shared<FakeChooser>();
  // The chooser answers with a JSON array of paths, here holding the one file that was written
  // above.
  chooser->reply = nlohmann::json::array({file.string()});
  VXFileChooserChannel::install(chooser);
  auto application = std::make_shared<FakeApplication>();
  std::vector<std::string> changes;
  VXSingleFileSelectorFields fields;
  fields.label = "Package distribution";
  fields.hint = "Select package distribution";
  fields.cookieKey = "verdeling";
  fields.extensions = {"xlsx"};
  // An absent path is recorded as "nothing", so picks and clears end up in one list whose order
  // can be compared.
  fields.onChanged = [&](const std::optional<std::filesystem::path>& p) {
    changes.push_back(p ? p->filename().string() : "nothing");
  };
  fields.onClear = [] {};
  Gtk::OffscreenWindow window;
  auto* selector =
      Gtk::manage(new VXSingleFileSelector(VXContext().provide<IApplication>(application), fields));
  window.add(*selector);
  window.set_default_size(500, 80);
  window.show_all();
  settle();
  ASSERT_NE(dynamic_cast<VXBorderContainer*>(selector->row().get_children().front()), nullptr)
      << "the kit's bordered box";
  EXPECT_EQ(captionOf(selector->row()), "Select package distribution") << "the hint while empty";
  ASSERT_EQ(buttonsIn(selector->row()).size(), 1u) << "no clear button yet";

  // With a single button in the row, back() is the folder button; pressing it opens the fake
  // chooser, which answers at once.
  buttonsIn(selector->row()).back()->button().clicked();
  settle();
  EXPECT_EQ(selector->state().shownText(), "verdeling.xlsx");
  EXPECT_EQ(captionOf(selector->row()), "Package distribution");
  // The path is stored under the cookie key with ".file" added: "verdeling" becomes
  // "verdeling.file".
  EXPECT_EQ(application->cookies["verdeling.file"], file.string());
  ASSERT_EQ(buttonsIn(selector->row()).size(), 2u);
  window.get_pixbuf()->save("file_selector.png", "png");

  // Two buttons are present now, so front() is the clear button. The row is read again for each
  // press because its set of buttons changes with the selection.
  buttonsIn(selector->row()).front()->button().clicked();
  settle();
  EXPECT_EQ(changes, (std::vector<std::string>{"verdeling.xlsx", "nothing"}));
  EXPECT_EQ(buttonsIn(selector->row()).size(), 1u);

  fields.disabled = true;
  selector->update(fields);
  settle();
  // The VXDisabled wrapper is looked up after the update, as the selector's first child.
  auto* wrapper = dynamic_cast<VXDisabled*>(selector->get_children().front());
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->disabled());
  EXPECT_FALSE(selector->state().buttonsEnabled());
  VXFileChooserChannel::install(nullptr);
}

// The folder button's tooltip, on screen when the button is pressed, is taken down when the
// chooser opens and does not come back over the form while the chooser is open.
TEST(SelectorTest, TheFolderButtonsTooltipLeavesWhenTheChooserOpens) {
  startKit();
  auto chooser = std::make_shared<OpenChooser>();
  VXFileChooserChannel::install(chooser);
  auto application = std::make_shared<FakeApplication>();
  VXSingleFileSelectorFields fields;
  fields.label = "Package distribution";
  fields.hint = "Select package distribution";
  fields.cookieKey = "verdeling";
  fields.extensions = {"xlsx"};
  fields.onChanged = [](const std::optional<std::filesystem::path>&) {};
  fields.onClear = [] {};
  // An ordinary window instead of an offscreen one: xdotool moves the real pointer, which can only
  // hover over a widget that is on the display.
  Gtk::Window window;
  auto* selector =
      Gtk::manage(new VXSingleFileSelector(VXContext().provide<IApplication>(application), fields));
  window.add(*selector);
  window.set_default_size(500, 80);
  window.show_all();
  // Before layout a widget has no useful allocation, and the centre computed from it would miss
  // the button. Waiting for a width above 10 makes sure that the position taken next is the final
  // one.
  ASSERT_TRUE(kvtest::pumpUntil([&] {
    return !buttonsIn(selector->row()).empty() &&
           buttonsIn(selector->row()).back()->get_allocated_width() > 10;
  }));
  const auto where = kvtest::centreOf(*buttonsIn(selector->row()).back());
  kvtest::xdotool("mousemove " + std::to_string(where.x) + " " + std::to_string(where.y));
  ASSERT_TRUE(kvtest::pumpUntil([] { return tooltipShown(); })) << "hovering shows the hint";
  kvtest::xdotool("click 1");
  // Both conditions are needed: the chooser was called exactly once, and the selector knows that
  // it is waiting for the answer.
  ASSERT_TRUE(
      kvtest::pumpUntil([&] { return chooser->opened == 1 && selector->state().picking(); }));
  EXPECT_TRUE(kvtest::pumpUntil([] { return !tooltipShown(); })) << "taken down at the press";
  // Longer than the hover delay, the pointer still over the button: nothing comes back.
  kvtest::settle(std::chrono::milliseconds(1500));
  EXPECT_FALSE(tooltipShown()) << "a tooltip over the form while the chooser is open";
  for (auto* button : buttonsIn(selector->row())) EXPECT_FALSE(button->showsTooltip());

  // A null reply carries no path. It ends the picking state, after which the button may show its
  // tooltip again.
  chooser->answer.complete(nlohmann::json());
  ASSERT_TRUE(kvtest::pumpUntil([&] { return !selector->state().picking(); }));
  EXPECT_TRUE(buttonsIn(selector->row()).back()->showsTooltip()) << "the hint is back";
  kvtest::xdotool("mousemove 0 0");
  VXFileChooserChannel::install(nullptr);
}

}  // namespace
