// The application's root as the program builds it, in a window of this process: the form is
// filled through its selectors (the desktop chooser answered by a fake), the language is picked in
// the header, and a run goes through the worker thread.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "country_picker/country_picker_dropdown.hpp"
#include "fake_chooser.hpp"
#include "kovaslip/my_application.hpp"
#include "kovaslip/my_form.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "kovaslip/my_worker_callbacks.hpp"
#include "kvtest/capture_probe.hpp"
#include "kvtest/temp_dir.hpp"
#include "kvtest/widget_tree.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_application_scaffold/vx_app_bar_actions_divider.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_dark_mode/vx_dark_mode_toggle_button.hpp"
#include "pkg_locale/vx_locale_picker.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_simple_runner/worker_runner.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/dropdown_selection.hpp"
#include "pkg_widgets/select_dialog.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_single_directory_selector.hpp"
#include "pkg_widgets/vx_single_file_selector.hpp"

namespace {

// The kit is a function-local static, so it is built on the first call and reused by each later
// test in the process. It is allocated and left alive until exit, which keeps its destructor from
// running while GTK objects may still exist.
void startKit() {
  static Gtk::Main* kit = new Gtk::Main();
  (void)kit;
}

// Handles only the events already queued and returns without blocking. Work still running on the
// worker thread has queued nothing yet, so anything that depends on it needs waitFor.
void pump() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

// Runs the main loop until `done` holds; fails the test after `seconds`.
// The deadline is generous: a loaded shared machine is many times slower than an idle one.
bool waitFor(const std::function<bool()>& done, int seconds = 120) {
  // The steady clock keeps the deadline unaffected by changes to the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    // Pending events are dispatched before the check, so the condition sees the widgets after
    // their queued updates rather than one round late.
    pump();
    if (done()) return true;
    Gtk::Main::iteration(false);
    // Five milliseconds of sleep per round keep the loop from spinning on a processor that the
    // worker thread may need.
    g_usleep(5000);
  }
  // One last check counts a condition that became true in the final round. A timeout comes back as
  // false, and the ASSERT_TRUE or EXPECT_TRUE around the call turns it into a failure.
  return done();
}

// Walks the tree depth first and records a widget before its children, so matches come out in the
// order the containers list them. A match is searched too, so nested matches are found. A null
// widget adds nothing, because dynamic_cast of null gives null.
template <class T>
void collect(Gtk::Widget* widget, std::vector<T*>& found) {
  if (auto* match = dynamic_cast<T*>(widget)) found.push_back(match);
  if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
    for (Gtk::Widget* child : container->get_children()) collect(child, found);
  }
}

// Returns the match nearest the start of that walk, or null when there is none. Callers check for
// null where a widget may be missing, as with a page that is not built yet.
template <class T>
T* first(Gtk::Widget* root) {
  std::vector<T*> found;
  collect(root, found);
  return found.empty() ? nullptr : found.front();
}

// Joins the label texts without a separator. Comparing the result for equality therefore also
// demands that the widget holds no other text, while a menu item with several texts is better
// searched with find.
std::string labelsOf(Gtk::Widget* widget) {
  std::vector<Gtk::Label*> labels;
  collect(widget, labels);
  std::string text;
  for (auto* label : labels) text += label->get_text();
  return text;
}

// An export: labels, header rows 1 to 5, then store rows.
std::string exportTsv(const std::vector<std::string>& rows) {
  // Each row has nine tab-separated cells, with the word end in the ninth. Store rows must keep
  // that shape: "00012\tNoord\t\t\t\t05_0001\tdinsdag\t\tend" puts 00012 in cell 1, Noord in 2,
  // 05_0001 under volgorde in 6 and dinsdag under rit in 7.
  std::string text =
      "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
      "Info:\t12_2025, one\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
      "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  for (const auto& row : rows) text += row + "\n";
  return text;
}

// Each test gets a new fixture with its own folder, chooser and form. The preferences store and
// the chooser are registered through static calls and belong to the whole process, so SetUp
// installs them before a window is opened and TearDown takes them back after it is closed.
struct Window : ::testing::Test {
  // Declared first, so it is the last member destroyed and the other members go while the
  // directory object still exists.
  kvtest::TempDir dir{"kovaslip-window"};
  std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
  std::unique_ptr<Gtk::Window> window;
  // Points into the widget tree that the window holds and owns nothing. It is valid only between
  // open() and close(), which sets it back to null.
  SimpleRunnerApp* app = nullptr;
  // The same object that the program's form writes to, so tests can compare the model with what
  // the widgets show. Each open() replaces it with the model of the new options.
  std::shared_ptr<MyFormParametersProvider> form;

  void SetUp() override {
    startKit();
    VXPreferences::registerStore(
        std::make_shared<VXJsonPreferencesStore>(dir / "preferences.json"));
    VXFileChooserChannel::install(chooser);
    VXSingleDirectorySelectorState::forgetPicked();
    // The empty xml and the export share the stem order1 in one folder below the project root. The
    // two store rows are deliberately not in volgorde order: 05_0001 stands before 01_0000.
    dir.write("Campagne12/a/order1.xml", "");
    dir.write("Campagne12/a/order1.tsv", exportTsv({"00012\tNoord\t\t\t\t05_0001\tdinsdag\t\tend",
                                                    "00007\tZuid\t\t\t\t01_0000\tvrijdag\t\tend"}));
  }
  void TearDown() override {
    // The window goes first, while the fake chooser and the test's store are still registered, so
    // nothing on the page can reach the real chooser or the default preferences during its
    // teardown.
    close();
    VXFileChooserChannel::install(nullptr);
    VXPreferences::registerDefaultStore();
  }

  // The folder's name decides the names of the output: Campagne12 leads to duvivedor_campagne12
  // with the endings .md, .log and .gui that the tests look for.
  std::filesystem::path root() const { return dir / "Campagne12"; }

  // Builds the program's root as the entry does, without the PDFs of a run.
  void open() {
    // The options must be changed and the form model taken from them before simpleRunner, which
    // receives them by move. The assertions in here only leave open() itself, so tests call it
    // inside ASSERT_NO_FATAL_FAILURE to stop as well.
    SimpleRunnerOptions options = myRunnerOptions();
    // The cast is unchecked: it relies on myRunnerOptions putting a MyFormParametersProvider in
    // formModel.
    form = std::static_pointer_cast<MyFormParametersProvider>(options.formModel);
    // The callback adjusts the worker it is handed: both checks answer with an empty string, and
    // the PDF writer and sticker sheet are null. The run still reads the input and writes its log
    // and form state, which is what these tests wait for.
    options.worker.workerCallback = myWorkerCallbackWith([](KovaDuvivedorWorker& worker) {
      worker.fontCheck = [] { return std::string(); };
      worker.glyphCheck = [](const std::string&) { return std::string(); };
      worker.pdfWriter = nullptr;
      worker.stickerSheet = nullptr;
    });
    options.splashMs = 10;
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1280, 720);
    Gtk::Widget* root = simpleRunner(std::move(options));
    app = first<SimpleRunnerApp>(root);
    ASSERT_NE(app, nullptr);
    window->add(*root);
    window->show_all();
    // Both conditions are needed: the page appears only after the splash, and myForm() and the
    // start button can be found only once the page is there.
    ASSERT_TRUE(waitFor([&] { return app->ready() && workerRunner() != nullptr; }));
    pump();
  }
  // Resetting the window destroys the tree that app points into, so app is cleared at once, and
  // the pump then handles events left behind by the teardown. A second call does no harm: a test
  // may close the window itself and TearDown closes again.
  void close() {
    window.reset();
    app = nullptr;
    pump();
  }

  // Looks the form up afresh on each call. Tests ask again after a change instead of keeping the
  // pointer, since the page may have been rebuilt meanwhile. It needs an open window, as app is
  // not checked here, whereas workerRunner() answers null without one.
  MyForm* myForm() { return first<MyForm>(app->page()); }
  WorkerRunner* workerRunner() { return app ? first<WorkerRunner>(app->page()) : nullptr; }
  // The text (none) sets a missing button apart from a button with an empty label, and shows up as
  // such in failure messages.
  std::string startLabel() {
    auto* runner = workerRunner();
    return runner && runner->startButton() ? labelsOf(runner->startButton()) : "(none)";
  }
  // GTK's is_sensitive also takes the parents into account, so a button inside a disabled
  // container counts as not enabled.
  bool startEnabled() {
    auto* runner = workerRunner();
    return runner && runner->startButton() && runner->startButton()->is_sensitive();
  }
  // The folder button of a selector's row: its last filled button.
  static void pressFolder(Gtk::Box& row) {
    // Emits the click directly, without the pointer, so it works wherever the button lies on the
    // screen. clickFolder below takes the same button but goes through real pointer input and
    // therefore needs it mapped.
    std::vector<VXFilledButton*> buttons;
    collect(&row, buttons);
    ASSERT_FALSE(buttons.empty());
    buttons.back()->button().clicked();
  }
  // Returns copies of the messages, so the lines stay valid while the log grows. Without a runner
  // the list is empty, and logHas is then false.
  std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    auto* runner = workerRunner();
    if (!runner) return lines;
    for (const auto& entry : runner->controller().model().store()->entries()) {
      lines.push_back(entry.message());
    }
    return lines;
  }
  bool logHas(const std::string& prefix) {
    for (const auto& line : logLines()) {
      // Searching backwards from position 0 can match only at the start of the line. "Klaar (" is
      // found in a line that begins with it, but not in one that has it further on.
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  bool dark() {
    return VXProvider::of<VXDarkModeModel>(app->pageContext())->mode() == ThemeMode::dark;
  }
  // The theme switched as a user does it: a click on the header's toggle.
  void clickDarkToggle() {
    // The mode is remembered before the click and the wait is for any change from it, so one
    // helper serves both directions: light to dark and back again.
    const bool was = dark();
    auto* toggle = first<VXDarkModeToggleButton>(app->page());
    ASSERT_NE(toggle, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickOn(*toggle));
    ASSERT_TRUE(waitFor([&] { return dark() != was; }));
    // Away from the toggle, so that no hover tint is in the next capture.
    kvtest::xdotool("mousemove 5 700");
    kvtest::settle(std::chrono::milliseconds(300));
  }
  // A press with the pointer, once the widget is on the screen.
  void clickOn(Gtk::Widget& widget, std::optional<double> x = std::nullopt) {
    // GTK gives a widget a width of 1 until it is laid out, so a width above 1 shows that it has a
    // real place. A click sent earlier would land on the wrong spot.
    ASSERT_TRUE(waitFor([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; }));
    kvtest::settle();
    // With x given, the click lands that many pixels from the widget's left edge at half its
    // height: x 30 on a field 48 high is the point 30, 24 within the field. Without x it lands in
    // the centre.
    kvtest::click(x ? kvtest::onScreen(widget, *x, widget.get_allocated_height() / 2.0)
                    : kvtest::centreOf(widget));
  }
  // A selector's folder button pressed with the pointer.
  void clickFolder(Gtk::Box& row) {
    std::vector<VXFilledButton*> buttons;
    collect(&row, buttons);
    ASSERT_FALSE(buttons.empty());
    clickOn(buttons.back()->button());
  }
  Glib::RefPtr<Gdk::Pixbuf> capture() {
    kvtest::settle();
    return kvtest::captureWindow(*window);
  }
  std::string buildFile(const std::string& name) {
    // Puts the file beside the bundle directory, or in the test's own folder when the variable is
    // not set. For /b/bundle the result lies in /b; a trailing slash would change that, since the
    // parent of /b/bundle/ is /b/bundle.
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    return (bundle ? std::filesystem::path(bundle).parent_path() : dir.path()) / name;
  }
  void screenshot(const std::string& name) {
    // Without the variable no picture is taken. No test depends on these pictures, so a capture
    // that yields nothing is skipped silently.
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    if (bundle == nullptr) return;
    pump();
    auto shot = Gdk::Pixbuf::create(window->get_window(), 0, 0, window->get_allocated_width(),
                                    window->get_allocated_height());
    if (shot) shot->save((std::filesystem::path(bundle).parent_path() / name).string(), "png");
  }
};

// Follows the start control through the form's states: off without a root, on with one, off with a
// distribution but no sheet, on with a sheet, and unmoved by the route list. It then runs, clears
// the distribution and picks the root again to see the saved state return.
TEST_F(Window, TheFormFillsFromItsChoosersAndDecidesTheStartControl) {
  const auto verdeling = dir.write("verdeling.tsv", "x\tposter\nx\tA\n12-Noord\t2\n");
  const auto ritten =
      dir.write("ritten.tsv", "Filiaalnummer\tFiliaalnaam\tRit\n7\tZuid\tvrijdag\n");
  ASSERT_NO_FATAL_FAILURE(open());
  MyForm* f = myForm();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->pakketVerdelingSelector().state().fields().disabled)
      << "no distribution before a project root";
  EXPECT_TRUE(f->rittenlijstSelector().state().fields().disabled);
  EXPECT_FALSE(startEnabled());

  // The answer must be in place before the press, because the press is what makes the form ask the
  // chooser.
  chooser->answers = {root().string()};
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] { return startEnabled(); })) << "a project root makes the form valid";
  // Fetched again, since the choice may have rebuilt the form and left the earlier pointer stale.
  f = myForm();
  EXPECT_EQ(form->file(), root() / "duvivedor_campagne12.md");
  EXPECT_EQ(f->projectRootSelector().state().shownText(), "Campagne12");
  EXPECT_FALSE(f->pakketVerdelingSelector().state().fields().disabled);
  EXPECT_FALSE(f->rittenlijstSelector().state().fields().disabled);
  EXPECT_EQ(f->sheetDropdown(), nullptr) << "no sheet dropdown without a distribution file";

  chooser->answers = {verdeling.string()};
  pressFolder(f->pakketVerdelingSelector().row());
  ASSERT_TRUE(waitFor([&] { return myForm()->sheetDropdown() != nullptr; }));
  EXPECT_FALSE(startEnabled()) << "a distribution file needs its sheet";
  // The comparison of two JSON arrays includes their order, so the file types must be offered in
  // exactly this sequence.
  EXPECT_EQ(chooser->calls.back()["args"]["acceptedTypeGroups"][0]["extensions"],
            nlohmann::json({"xlsx", "xlsm", "ods", "csv", "tsv"}));
  DropdownSelection<std::string>* sheets = myForm()->sheetDropdown();
  sheets->openMenu();
  pump();
  ASSERT_NE(sheets->dialog(), nullptr);
  // The menu hangs flush under the field, in the page's overlay.
  ASSERT_NE(sheets->menuPanel(), nullptr);
  // The panel exists before it is laid out; its position means something only once it has a real
  // height.
  ASSERT_TRUE(waitFor([&] { return sheets->menuPanel()->get_allocated_height() > 1; }));
  // Field and panel are both converted to the menu host's coordinates, because allocations
  // relative to different parents cannot be compared. A field at y 200 with height 48 wants the
  // panel's top between 246 and 250.
  int fx = 0, fy = 0, mx = 0, my = 0;
  sheets->translate_coordinates(*sheets->menuHost(), 0, 0, fx, fy);
  sheets->menuPanel()->translate_coordinates(*sheets->menuHost(), 0, 0, mx, my);
  Gtk::Allocation field = sheets->get_allocation();
  EXPECT_NEAR(my, fy + field.get_height(), 2) << "top at the field's bottom edge";
  EXPECT_NEAR(mx + sheets->menuPanel()->get_allocated_width(), fx + field.get_width(), 2)
      << "a field near the right edge aligns the menu's right edge";
  screenshot("work_window_sheet_menu.png");
  // The tab-separated file offers a single sheet, at index 0, under the name Sheet1. Choosing it
  // is what makes the form valid again.
  sheets->dialog()->choose(0);
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }));
  EXPECT_EQ(form->pakketVerdelingSheet(), std::optional<std::string>("Sheet1"));
  EXPECT_EQ(myForm()->sheetDropdown()->shownText(), "Sheet1");

  chooser->answers = {ritten.string()};
  pressFolder(myForm()->rittenlijstSelector().row());
  ASSERT_TRUE(waitFor([&] { return form->rittenlijst().has_value(); }));
  // The model and the field are awaited separately, because the model can have the value before
  // the field is redrawn. The three selectors show a choice differently: the root its folder name,
  // the distribution its file name and the route list its full path.
  ASSERT_TRUE(waitFor([&] {
    return myForm()->rittenlijstSelector().state().shownText() == ritten.string();
  })) << "the route list shows its full path";
  EXPECT_TRUE(startEnabled()) << "the route list never counts";
  screenshot("work_window_form.png");

  // A run writes the form state; choosing the root again restores everything from it.
  workerRunner()->startButton()->clicked();
  // The log file is the sign that the run got through. The form state is checked right after it
  // without a wait, so it has to be on disk by the time the log is.
  ASSERT_TRUE(
      waitFor([&] { return std::filesystem::exists(root() / "duvivedor_campagne12.log"); }, 60));
  ASSERT_TRUE(std::filesystem::exists(root() / "duvivedor_campagne12.gui"));
  // Clearing changes the form but not the state saved at Start, which still names the distribution
  // and Sheet1. That difference is what lets the next steps prove that the values come back from
  // the file.
  myForm()->pakketVerdelingSelector().state().ON_Clear();
  ASSERT_TRUE(waitFor([&] { return myForm()->sheetDropdown() == nullptr; }))
      << "clearing the distribution removes the sheet dropdown";
  EXPECT_TRUE(startEnabled()) << "valid again without a distribution";

  chooser->answers = {root().string()};
  pressFolder(myForm()->projectRootSelector().row());
  // The dropdown disappeared with the clear, so its return shows that the saved state has been
  // applied, and the values can be compared from here on.
  ASSERT_TRUE(waitFor([&] { return myForm()->sheetDropdown() != nullptr; }));
  EXPECT_EQ(form->pakketVerdeling(), verdeling);
  EXPECT_EQ(myForm()->pakketVerdelingSelector().state().shownText(), "verdeling.tsv");
  EXPECT_EQ(myForm()->sheetDropdown()->shownText(), "Sheet1");
  EXPECT_EQ(form->rittenlijst(), ritten);
  EXPECT_TRUE(startEnabled());
}

TEST_F(Window, TheLanguagePickedIsSpokenByTheFormTheRunAndTheNextStart) {
  // Stored before the window opens, so the first page is already built in English and the later
  // change to Dutch is a real switch.
  VXPreferences::set("userlocale", "en_US");
  pump();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START PROCESSING"; })) << startLabel();
  EXPECT_EQ(myForm()->projectRootSelector().state().fields().label, "Project root");

  chooser->answers = {root().string()};
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }));

  // A pick in the header's language menu, as a user makes it.
  auto* picker = first<CountryPickerDropdown>(app->page());
  ASSERT_NE(picker, nullptr);
  Gtk::MenuItem* dutch = nullptr;
  for (Gtk::Widget* child : picker->menu().get_children()) {
    if (labelsOf(child).find("Nederlands") != std::string::npos)
      dutch = dynamic_cast<Gtk::MenuItem*>(child);
  }
  ASSERT_NE(dutch, nullptr);
  // Activating the item makes the choice without opening the menu on screen. If no item carried
  // the name, or the child was not a menu item, the pointer would have stayed null and stopped the
  // test above.
  dutch->activate();
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START VERWERKING"; }));
  EXPECT_EQ(myForm()->projectRootSelector().state().fields().label, "Project basis");
  EXPECT_EQ(myForm()->rittenlijstSelector().state().fields().hint, "Selecteer rittenlijst");
  EXPECT_EQ(myForm()->projectRootSelector().state().shownText(), "Campagne12")
      << "the folder picked before is still shown";
  EXPECT_TRUE(startEnabled());

  workerRunner()->startButton()->clicked();
  // The closing message ends the wait, so the checks below see the log of a finished run. Its
  // absence in English shows that the worker took the language picked after the window opened.
  ASSERT_TRUE(waitFor([&] { return logHas("Klaar ("); }, 60));
  EXPECT_TRUE(logHas("Uitvoer bestand: ")) << testing::PrintToString(logLines());
  EXPECT_FALSE(logHas("Ready")) << testing::PrintToString(logLines());
  EXPECT_FALSE(workerRunner()->controller().model().store()->hasErrors());
  // The bar above the log is updated apart from the log lines and needs its own wait.
  ASSERT_TRUE(waitFor(
      [&] { return labelsOf(&workerRunner()->crumbBar()).find("Klaar") != std::string::npos; }));
  screenshot("work_window_dutch.png");

  const auto stored = kvtest::readFile(dir / "preferences.json");
  EXPECT_NE(stored.find("nl_NL"), std::string::npos) << stored;
  // The second window uses the store that SetUp registered, so the language persists through the
  // preferences file, while the form model is new and starts empty.
  close();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START VERWERKING"; })) << startLabel();
  EXPECT_EQ(myForm()->projectRootSelector().state().shownText(), "")
      << "a new start shows no folder until one is picked";
}

TEST_F(Window, ThePageBodyTakesTheThemesBackgroundInLightAndDarkMode) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Adds up the three colour channels of one pixel, from 0 for black to 765 for white. Above 600
  // means an average over 200 per channel, below 150 an average under 50.
  auto brightness = [&] {
    pump();
    auto shot = Gdk::Pixbuf::create(window->get_window(), 0, 0, window->get_allocated_width(),
                                    window->get_allocated_height());
    // Left of the log panel, below the form: bare page body.
    const guint8* p = shot->get_pixels() + 400 * shot->get_rowstride() + 3 * shot->get_n_channels();
    return p[0] + p[1] + p[2];
  };
  // Under load the first frame may still be on its way.
  EXPECT_TRUE(waitFor([&] { return brightness() > 600; })) << "light page body";
  auto mode = VXProvider::of<VXDarkModeModel>(app->pageContext());
  mode->toggleMode();
  ASSERT_TRUE(waitFor([&] { return brightness() < 150; })) << "dark page body";
  screenshot("work_window_dark.png");
  mode->toggleMode();
  ASSERT_TRUE(waitFor([&] { return brightness() > 600; }));
}

// A form state that cannot be saved at Start (a folder in its place): no run, a notice in the
// page's language naming the file, with advice that fits the cause; Start stays free.
TEST_F(Window, AFormStateThatCannotBeSavedAtStartIsANoticeInThePagesLanguage) {
  ASSERT_NO_FATAL_FAILURE(open());
  chooser->answers = {root().string()};
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }));
  // No language was stored, so the page speaks its default, Dutch. This is checked here because
  // the notice below is compared word for word.
  ASSERT_EQ(startLabel(), "START VERWERKING");
  const auto gui = root() / "duvivedor_campagne12.gui";
  // Created only after the root was chosen, so the choice itself succeeds and the folder is met
  // first when Start tries to write the state.
  std::filesystem::create_directories(gui);
  workerRunner()->startButton()->clicked();
  auto* messenger = VXScaffoldMessenger::current();
  ASSERT_NE(messenger, nullptr);
  // No notice reads as an empty string, so waiting for text that is not empty is waiting for a
  // notice.
  const auto toast = [&] { return messenger->toastText().value_or(""); };
  ASSERT_TRUE(waitFor([&] { return !toast().empty(); }));
  EXPECT_EQ(toast(), "Het formulier kon niet bewaard worden: " + gui.string() +
                         " (het is een map). Verwijder de map die op die plaats staat of geef ze "
                         "een andere naam. De run is niet gestart; start daarna opnieuw.");
  EXPECT_TRUE(logHas("Het formulier kon niet bewaard worden: "))
      << testing::PrintToString(logLines());
  EXPECT_TRUE(startEnabled()) << "Start stays free";
  EXPECT_FALSE(std::filesystem::exists(root() / "duvivedor_campagne12.log"));
  // Once the folder is gone, the next press runs.
  std::filesystem::remove(gui);
  workerRunner()->startButton()->clicked();
  ASSERT_TRUE(
      waitFor([&] { return std::filesystem::exists(root() / "duvivedor_campagne12.log"); }));
  EXPECT_TRUE(std::filesystem::is_regular_file(gui));
}

// Preferences that cannot be read at start (a folder in the file's place): the window opens on
// the defaults with a notice naming the file and what to do, and no crash report.
TEST_F(Window, PreferencesThatCannotBeReadAtStartAreANoticeNotACrash) {
  std::vector<std::string> crashes;
  // Declared after the vector its callback writes to, so it is destroyed first and no record can
  // arrive once the vector is gone.
  vx::LogSubscription records = vx::Logger::subscribe([&](const vx::LogRecord& record) {
    if (record.loggerName == "GlobalErrorHandler") crashes.push_back(record.message);
  });
  const auto preferences = dir / "preferences.json";
  std::filesystem::remove_all(preferences);
  // The subfolder keeps the obstacle from being empty, so a plain remove or a rename over it
  // cannot clear it out of the way.
  std::filesystem::create_directories(preferences / "inside");
  ASSERT_NO_FATAL_FAILURE(open());
  auto* messenger = VXScaffoldMessenger::current();
  ASSERT_NE(messenger, nullptr);
  const auto toast = [&] { return messenger->toastText().value_or(""); };
  ASSERT_TRUE(waitFor([&] { return !toast().empty(); })) << "no notice on screen";
  const std::string dutch = "De voorkeuren konden niet gelezen worden: " + preferences.string() +
                            " (het is een map). Verwijder de map die op die plaats staat of geef "
                            "ze een andere naam. Intussen gelden de standaardinstellingen.";
  const std::string english = "The preferences could not be read: " + preferences.string() +
                              " (it is a folder). Remove or rename the folder that stands in its "
                              "place. The default settings are used meanwhile.";
  // The language preference is in the file that cannot be read, so the notice is accepted in
  // either language, but only with its full wording.
  EXPECT_TRUE(toast() == dutch || toast() == english) << toast();
  Gtk::Widget* widget = messenger->toastWidget();
  ASSERT_NE(widget, nullptr);
  // The text alone comes from the messenger's state; a mapped widget shows that the notice has
  // really reached the window.
  EXPECT_TRUE(waitFor([&] { return widget->get_mapped(); }));
  screenshot("notice_preferences_unreadable.png");
  EXPECT_FALSE(dark()) << "the defaults are used";
  EXPECT_TRUE(crashes.empty()) << testing::PrintToString(crashes);
}

// The language menu as a user opens it in the header, read from the screen in both themes; the
// picker's arrow and the divider beside it stand out from the bar.
TEST_F(Window, TheLanguageMenuAndTheHeaderReadInBothThemes) {
  ASSERT_NO_FATAL_FAILURE(open());
  // The order matters: the window opens in light mode and the toggle flips whatever is current, so
  // the dark round has to come second.
  for (const char* mode : {"light", "dark"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "dark") {
      ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
    }
    auto* picker = first<CountryPickerDropdown>(app->page());
    ASSERT_NE(picker, nullptr);
    auto header = capture();
    // The arrow: the right end of the picker, on the bar.
    int px = 0, py = 0;
    picker->translate_coordinates(*window, 0, 0, px, py);
    // Measures only the last 34 pixels of the picker: at x 1000 with a width of 120 the strip runs
    // from 1086 to 1120. This keeps the language name out of the measurement.
    const auto arrow = kvtest::inkIn(header, px + picker->get_allocated_width() - 34, py, 34,
                                     picker->get_allocated_height());
    EXPECT_GE(arrow.contrast(), 3.0) << std::hex << arrow.ink << " on " << arrow.background;
    auto dividers = kvtest::findAll<VXAppBarActionsDivider>(*app->page());
    ASSERT_EQ(dividers.size(), 1u);
    const auto line = kvtest::inkOf(header, *dividers[0]);
    EXPECT_GE(line.contrast(), 1.5) << std::hex << line.ink << " on " << line.background;
    EXPECT_GE(dividers[0]->get_allocated_height(), 36);

    ASSERT_NO_FATAL_FAILURE(clickOn(*picker));
    Gtk::Menu& menu = picker->menu();
    ASSERT_TRUE(waitFor([&] { return menu.get_mapped() && menu.get_allocated_height() > 40; }));
    kvtest::settle(std::chrono::milliseconds(400));
    // The open menu has a toplevel window of its own, so a capture of the main window would not
    // contain it. The label positions below are converted to this same toplevel to match the
    // picture.
    Gtk::Widget* top = menu.get_toplevel();
    auto shot = Gdk::Pixbuf::create(top->get_window(), 0, 0, top->get_allocated_width(),
                                    top->get_allocated_height());
    ASSERT_TRUE(shot);
    const std::string read =
        kvtest::ocr(shot, buildFile(std::string("language_menu_") + mode + ".png"));
    EXPECT_NE(read.find("Nederlands"), std::string::npos) << read;
    EXPECT_NE(read.find("English"), std::string::npos) << read;
    for (Gtk::Widget* item : menu.get_children()) {
      auto labels = kvtest::findAll<Gtk::Label>(*item);
      ASSERT_EQ(labels.size(), 1u);
      int lx = 0, ly = 0;
      labels[0]->translate_coordinates(*top, 0, 0, lx, ly);
      const auto name = kvtest::inkIn(shot, lx, ly, labels[0]->get_allocated_width(),
                                      labels[0]->get_allocated_height());
      EXPECT_GE(name.contrast(), 4.5)
          << labels[0]->get_text() << std::hex << " " << name.ink << " on " << name.background;
    }
    // The menu must be gone before the next round, since an open menu takes the pointer input that
    // the theme toggle needs.
    kvtest::xdotool("key Escape");
    ASSERT_TRUE(waitFor([&] { return !menu.get_mapped(); }));
  }
}

// A sheet chosen with the pointer keeps its name readable in the field, the selectors their
// captions and the dropdown its menu, after a live switch to dark and back to light.
TEST_F(Window, AChosenSheetStaysReadableAcrossLiveThemeSwitches) {
  const auto verdeling = dir.write("verdeling.tsv", "x\tposter\nx\tA\n12-Noord\t2\n");
  ASSERT_NO_FATAL_FAILURE(open());
  chooser->answers = {root().string()};
  ASSERT_NO_FATAL_FAILURE(clickFolder(myForm()->projectRootSelector().row()));
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }));
  chooser->answers = {verdeling.string()};
  ASSERT_NO_FATAL_FAILURE(clickFolder(myForm()->pakketVerdelingSelector().row()));
  ASSERT_TRUE(waitFor([&] {
    auto* field = myForm()->sheetDropdown();
    return field != nullptr && field->get_mapped() && field->get_allocated_width() > 40;
  }));
  kvtest::settle();
  auto* sheets = myForm()->sheetDropdown();
  ASSERT_NO_FATAL_FAILURE(clickOn(*sheets, 30));
  // A row can exist before it is laid out, so its existence and its height are awaited in turn;
  // only then does a click at its centre hit it.
  ASSERT_TRUE(waitFor(
      [&] { return sheets->dialog() != nullptr && sheets->dialog()->list().get_row_at_index(0); }));
  ASSERT_TRUE(waitFor(
      [&] { return sheets->dialog()->list().get_row_at_index(0)->get_allocated_height() > 1; }));
  kvtest::settle();
  ASSERT_NO_FATAL_FAILURE(clickOn(*sheets->dialog()->list().get_row_at_index(0)));
  ASSERT_TRUE(waitFor([&] {
    return myForm()->sheetDropdown() && myForm()->sheetDropdown()->shownText() == "Sheet1";
  }));

  // Run once per theme on the same chosen sheet. Its assertions leave only the lambda, so each
  // call is wrapped to stop the test too. The field is captured before its menu opens, so the two
  // pictures show separate states.
  auto check = [&](bool darkMode, const std::string& name) {
    SCOPED_TRACE(name);
    auto* field = myForm()->sheetDropdown();
    ASSERT_NE(field, nullptr);
    auto shot = capture();
    shot->save(buildFile("work_window_" + name + ".png"), "png");
    auto labels = kvtest::findAll<Gtk::Label>(*field);
    ASSERT_FALSE(labels.empty());
    const auto text = kvtest::inkOf(shot, *labels[0]);
    EXPECT_GE(text.contrast(), 4.5) << std::hex << text.ink << " on " << text.background;
    // One comparison covers both themes: dark mode requires a luminance below 0.2 and light mode
    // one of at least 0.2. A background of 0.05 passes only when darkMode is true, white with 1.0
    // only when it is false.
    EXPECT_EQ(kvtest::luminance(text.background) < 0.2, darkMode) << std::hex << text.background;
    // The selectors' captions on the page.
    auto* caption = first<Gtk::Frame>(&myForm()->pakketVerdelingSelector().row());
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->get_label_widget(), nullptr);
    const auto words = kvtest::inkOf(shot, *caption->get_label_widget());
    EXPECT_GE(words.contrast(), 3.0) << std::hex << words.ink << " on " << words.background;

    // The open menu: its card in the theme's menu colour, its rows readable.
    ASSERT_NO_FATAL_FAILURE(clickOn(*field, 30));
    ASSERT_TRUE(
        waitFor([&] { return field->dialog() != nullptr && field->menuPanel() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return field->menuPanel()->get_allocated_height() > 1; }));
    auto menuShot = capture();
    menuShot->save(buildFile("work_window_" + name + "_menu.png"), "png");
    auto* row = field->dialog()->list().get_row_at_index(0);
    ASSERT_NE(row, nullptr);
    const auto item = kvtest::inkOf(menuShot, *row);
    EXPECT_GE(item.contrast(), 4.5) << std::hex << item.ink << " on " << item.background;
    EXPECT_EQ(kvtest::luminance(item.background) < 0.2, darkMode) << std::hex << item.background;
    // The click outside closes the menu and leaves the pointer off the field, so neither the menu
    // nor a hover tint carries over to the next check.
    kvtest::xdotool("mousemove 5 700 click 1");
    ASSERT_TRUE(waitFor([&] { return !field->menuOpen(); }));
  };
  ASSERT_NO_FATAL_FAILURE(check(false, "sheet_light"));
  ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
  ASSERT_NO_FATAL_FAILURE(check(true, "sheet_dark"));
  // The return to light shows whether colours from the dark theme stay behind, which a single
  // switch would not reveal.
  ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
  ASSERT_NO_FATAL_FAILURE(check(false, "sheet_light_again"));
}

// Under the pointer the header's toggle and the footer's about button take a tint of what they
// stand on, never the platform's near-white box that hides a white icon.
TEST_F(Window, HoveredButtonsKeepTheirIconsVisibleInBothThemes) {
  ASSERT_NO_FATAL_FAILURE(open());
  for (const char* mode : {"light", "dark"}) {
    SCOPED_TRACE(mode);
    if (std::string(mode) == "dark") {
      ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
    }
    auto* toggle = first<VXDarkModeToggleButton>(app->page());
    auto* about = first<VXAbout>(app->page());
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(about, nullptr);
    for (Gtk::Widget* button : std::vector<Gtk::Widget*>{toggle, about}) {
      ASSERT_TRUE(
          waitFor([&] { return button->get_mapped() && button->get_allocated_width() > 1; }));
      // The resting look is the reference for the hovered one, so it is taken before the pointer
      // moves onto the button.
      const auto before = kvtest::inkOf(capture(), *button);
      const auto at = kvtest::centreOf(*button);
      kvtest::xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
      kvtest::settle(std::chrono::milliseconds(400));
      auto shot = capture();
      if (button == toggle)
        shot->save(buildFile(std::string("header_hover_") + mode + ".png"), "png");
      const auto hovered = kvtest::inkOf(shot, *button);
      // A ratio of 1 means the same colour, so the limit of 1.6 allows a slight tint under the
      // pointer and rejects a box much lighter or darker than the bar.
      EXPECT_LT(kvtest::contrastRatio(hovered.background, before.background), 1.6)
          << std::hex << hovered.background << " was " << before.background;
      EXPECT_GE(hovered.contrast(), 2.5) << std::hex << hovered.ink << " on " << hovered.background;
      // The pointer leaves before the next button is measured, so that its resting picture is not
      // taken with this one still tinted.
      kvtest::xdotool("mousemove 5 700");
      kvtest::settle();
    }
  }
}

// A choice that fails is not taken: a red notice and a log line name the file and the reason, and
// the form, its selector and the next run keep the earlier choice.
TEST_F(Window, AChoiceThatFailsIsNamedOnScreenAndInTheLogAndIsNotTaken) {
  std::vector<std::string> warnings;
  vx::LogSubscription records = vx::Logger::subscribe([&](const vx::LogRecord& record) {
    if (record.loggerName == "UserNotice") warnings.push_back(record.message);
  });
  // Looks up the messenger on every call because the lambda is made before the window opens, when
  // there may be none yet.
  const auto toast = [] {
    auto* messenger = VXScaffoldMessenger::current();
    return messenger ? messenger->toastText().value_or("") : std::string();
  };
  // JSON cut off after the key, so it cannot be parsed. Its brace also serves as a marker: a brace
  // in the notice would mean that file content had leaked into it.
  const std::string brokenState = "{\"file\": ";
  const auto brokenGui = dir.write("Campagne13/duvivedor_campagne13.gui", brokenState);
  ASSERT_NO_FATAL_FAILURE(open());
  // Two answers for two presses: the first folder is accepted, the second holds the broken state
  // and must leave the first in force.
  chooser->answers = {root().string(), (dir / "Campagne13").string()};
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }));
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] { return toast().find(brokenGui.string() + ": ") != std::string::npos; }))
      << toast();
  // In plain words with what to do, and without the bytes of the file.
  EXPECT_NE(toast().find("Herstel of verwijder het bestand"), std::string::npos) << toast();
  EXPECT_NE(toast().find("kies de Project basis opnieuw"), std::string::npos)
      << "the field as the form labels it: " << toast();
  EXPECT_EQ(toast().find("{"), std::string::npos) << toast();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(brokenGui.string() + ": "), std::string::npos) << warnings[0];
  EXPECT_EQ(form->projectRoot(), root());
  EXPECT_EQ(form->file(), root() / "duvivedor_campagne12.md");
  EXPECT_EQ(myForm()->projectRootSelector().state().shownText(), "Campagne12");
  EXPECT_TRUE(myForm()->projectRootSelector().state().buttonsEnabled());
  EXPECT_TRUE(startEnabled());
  workerRunner()->startButton()->clicked();
  ASSERT_TRUE(
      waitFor([&] { return std::filesystem::exists(root() / "duvivedor_campagne12.log"); }, 60));
  // The log file can exist before the run is over, so the test also waits for Start to be free
  // again before it touches the form.
  ASSERT_TRUE(
      waitFor([&] { return workerRunner()->startButton() != nullptr && startEnabled(); }, 60));
  // The run wrote to the earlier root, so the broken state must still hold exactly the bytes put
  // there.
  EXPECT_EQ(kvtest::readFile(brokenGui), brokenState);

  // Preferences that cannot be read: no chooser opens, the notice names the file.
  std::filesystem::remove_all(dir / "preferences.json");
  std::filesystem::create_directories(dir / "preferences.json");
  // Counted before the press, so an unchanged number shows that the chooser was not opened at all.
  const auto calls = chooser->calls.size();
  pressFolder(myForm()->projectRootSelector().row());
  ASSERT_TRUE(waitFor([&] {
    return toast().find((dir / "preferences.json").string()) != std::string::npos;
  })) << toast();
  EXPECT_EQ(chooser->calls.size(), calls);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(myForm()->projectRootSelector().state().buttonsEnabled()) << "the button works again";
  EXPECT_EQ(myForm()->projectRootSelector().state().shownText(), "Campagne12");
  screenshot("work_window_refused_choice.png");
}

// Preferences that cannot be stored: a click on the theme toggle and a language picked in the
// header's menu each put a notice on screen, in the page's language, naming the file; the choice
// holds, and nothing reaches the crash handler.
TEST_F(Window, AChoiceThatCannotBeStoredIsANoticeNotACrash) {
  std::vector<std::string> severe;
  vx::LogSubscription records = vx::Logger::subscribe([&](const vx::LogRecord& record) {
    if (record.level == vx::LogLevel::SEVERE)
      severe.push_back(record.loggerName + ": " + record.message);
  });
  VXPreferences::set("userlocale", "en_US");
  pump();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START PROCESSING"; })) << startLabel();
  const auto preferences = dir / "preferences.json";
  // Replaced only after the window has opened in English, so reading the preferences succeeded and
  // only the later writes fail.
  std::filesystem::remove_all(preferences);
  std::filesystem::create_directories(preferences / "inside");
  auto* messenger = VXScaffoldMessenger::current();
  ASSERT_NE(messenger, nullptr);
  const auto toast = [&] { return messenger->toastText().value_or(""); };
  // The notice is on screen: mapped, and its red stands out in a capture of the window.
  const auto expectNoticeShown = [&](const std::string& lead, const std::string& reason,
                                     const std::string& shot) {
    ASSERT_TRUE(waitFor([&] {
      return toast().rfind(lead + ": " + preferences.string() + " (", 0) == 0;
    })) << toast();
    EXPECT_NE(toast().find("(" + reason + ")"), std::string::npos) << toast();
    Gtk::Widget* widget = messenger->toastWidget();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(waitFor([&] { return widget->get_mapped(); }));
    kvtest::settle(std::chrono::milliseconds(600));  // the toast's appearance
    const auto ink = kvtest::inkOf(capture(), *widget);
    // The colour is packed as 0xRRGGBB. For 0xC62828 the red is 198 and the green 40, and 198
    // exceeds 40 + 60; white gives 255 against 315 and fails, so a pale box cannot pass as a red
    // notice.
    const unsigned red = (ink.background >> 16) & 0xFF, green = (ink.background >> 8) & 0xFF;
    EXPECT_GT(red, green + 60) << std::hex << ink.background << " " << lead;
    EXPECT_GE(ink.contrast(), 3.0) << lead;
    screenshot(shot);
    // Cleared away so that the next choice is judged by its own notice and not by this one.
    messenger->dismissToasts();
  };
  const auto pickLanguage = [&](const std::string& name) {
    auto* picker = first<CountryPickerDropdown>(app->page());
    ASSERT_NE(picker, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickOn(*picker));
    Gtk::Menu& menu = picker->menu();
    ASSERT_TRUE(waitFor([&] { return menu.get_mapped() && menu.get_allocated_height() > 40; }));
    kvtest::settle(std::chrono::milliseconds(300));
    Gtk::Widget* item = nullptr;
    for (Gtk::Widget* child : menu.get_children()) {
      if (labelsOf(child).find(name) != std::string::npos) item = child;
    }
    ASSERT_NE(item, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickOn(*item));
    kvtest::xdotool("mousemove 5 700");
  };

  // The four choices cover both kinds of notice in both languages: dark in English, Dutch while
  // dark, light in Dutch, English while light. They end on the theme and language the test started
  // with, which the final check on dark() relies on.
  ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
  ASSERT_NO_FATAL_FAILURE(expectNoticeShown("The light or dark choice was not saved",
                                            "it is a folder", "notice_theme_en_dark.png"));
  ASSERT_NO_FATAL_FAILURE(pickLanguage("Nederlands"));
  // The page must have changed language before the notice is read, because a language notice is
  // expected in the language just picked, not in the previous one.
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START VERWERKING"; })) << startLabel();
  ASSERT_NO_FATAL_FAILURE(expectNoticeShown("De taalkeuze is niet bewaard", "het is een map",
                                            "notice_language_nl_dark.png"));
  ASSERT_NO_FATAL_FAILURE(clickDarkToggle());
  ASSERT_NO_FATAL_FAILURE(expectNoticeShown("De keuze voor licht of donker is niet bewaard",
                                            "het is een map", "notice_theme_nl_light.png"));
  ASSERT_NO_FATAL_FAILURE(pickLanguage("English"));
  ASSERT_TRUE(waitFor([&] { return startLabel() == "START PROCESSING"; })) << startLabel();
  ASSERT_NO_FATAL_FAILURE(expectNoticeShown("The language choice was not saved", "it is a folder",
                                            "notice_language_en_light.png"));
  // Each refusal stays in the log panel once its notice is gone.
  EXPECT_TRUE(logHas("The language choice was not saved: " + preferences.string()))
      << testing::PrintToString(logLines());
  EXPECT_FALSE(dark()) << "the choices hold while the program runs";
  EXPECT_TRUE(severe.empty()) << testing::PrintToString(severe);
}

}  // namespace
