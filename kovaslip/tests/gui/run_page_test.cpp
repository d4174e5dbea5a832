// The work page through a whole run as a user sees it, in a window of this process under the X
// server: the form filled with a campaign of a few hundred stores, Start pressed with the pointer,
// the progress panel over the form while the PDF is written, the log's last line in view after the
// run, and the language switched by clicks in the header's picker. Every state is captured into the
// build folder in light and dark and in both languages.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "campaign_generator.hpp"
#include "country_picker/country_picker_dropdown.hpp"
#include "fake_chooser.hpp"
#include "kovaslip/my_application.hpp"
#include "kovaslip/my_form.hpp"
#include "kvtest/temp_dir.hpp"
#include "kvtest/widget_tree.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_core_ui/color_extension.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_dark_mode/vx_dark_mode_toggle_button.hpp"
#include "pkg_icons/vx_icon.hpp"
#include "pkg_locale/vx_locale_picker.hpp"
#include "pkg_simple_runner/header_icon.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/simple_runner_page.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_simple_runner/worker_progress.hpp"
#include "pkg_simple_runner/worker_runner.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_log_viewer.hpp"
#include "pkg_widgets/vx_package_page.hpp"
#include "pkg_widgets/vx_single_directory_selector.hpp"
#include "pkg_widgets/vx_spinner.hpp"

namespace {

using namespace std::chrono_literals;
using kvtest::findAll;
using kvtest::pumpUntil;

template <class T>
T* first(Gtk::Widget* root) {
  if (root == nullptr) return nullptr;
  auto found = findAll<T>(*root);
  return found.empty() ? nullptr : found.front();
}

std::string labelsOf(Gtk::Widget& widget) {
  std::string text;
  for (auto* label : findAll<Gtk::Label>(widget)) text += label->get_text();
  return text;
}

bool near(unsigned rgb, std::uint32_t argb, int tolerance = 30) {
  const int dr = static_cast<int>((rgb >> 16) & 0xFF) - static_cast<int>((argb >> 16) & 0xFF);
  const int dg = static_cast<int>((rgb >> 8) & 0xFF) - static_cast<int>((argb >> 8) & 0xFF);
  const int db = static_cast<int>(rgb & 0xFF) - static_cast<int>(argb & 0xFF);
  return std::abs(dr) + std::abs(dg) + std::abs(db) <= tolerance;
}

std::uint32_t argbOf(const vx::UiColor& c) {
  auto byte = [](double v) { return static_cast<std::uint32_t>(v * 255 + 0.5) & 0xFF; };
  return 0xFF000000u | byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct RunPage : ::testing::Test {
  static void SetUpTestSuite() {
    static Gtk::Main* kit = new Gtk::Main();
    (void)kit;
    // The PDF engine and its fonts from the bundle, as the program finds them.
    if (const char* bundle = std::getenv("KV_BUNDLE_DIR")) {
      setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
    }
  }

  kvtest::TempDir dir{"kovaslip-run-page"};
  std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
  std::unique_ptr<Gtk::Window> window;
  SimpleRunnerApp* app = nullptr;

  void SetUp() override {
    VXPreferences::registerStore(
        std::make_shared<VXJsonPreferencesStore>(dir / "preferences.json"));
    VXFileChooserChannel::install(chooser);
    VXSingleDirectorySelectorState::forgetPicked();
  }
  void TearDown() override {
    window.reset();
    app = nullptr;
    kvtest::settle(100ms);
    VXFileChooserChannel::install(nullptr);
    VXPreferences::registerDefaultStore();
  }

  void open(const std::string& locale, const std::string& mode) {
    VXPreferences::set("userlocale", locale);
    VXPreferences::set(VXDarkModeModel::kPreferenceKey, mode);
    SimpleRunnerOptions options = myRunnerOptions();
    options.splashMs = 10;
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1280, 720);
    window->move(0, 0);
    Gtk::Widget* root = simpleRunner(std::move(options));
    app = first<SimpleRunnerApp>(root);
    ASSERT_NE(app, nullptr);
    window->add(*root);
    window->show_all();
    ASSERT_TRUE(pumpUntil([&] { return app->ready() && runner() != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return window->get_allocated_width() == 1280; }));
    kvtest::settle(300ms);
  }

  Gtk::Widget* page() { return app ? app->page() : nullptr; }
  WorkerRunner* runner() { return first<WorkerRunner>(page()); }
  WorkerProgress* progress() { return first<WorkerProgress>(page()); }
  bool dutch() {
    return first<MyForm>(page())->projectRootSelector().state().fields().label == "Project basis";
  }
  bool busy() { return runner() && runner()->startButton() == nullptr; }

  Glib::RefPtr<Gdk::Pixbuf> capture() {
    kvtest::settle(250ms);
    return kvtest::captureWindow(*window);
  }
  void save(const std::string& name) {
    auto shot = capture();
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    const auto folder = bundle ? std::filesystem::path(bundle).parent_path() : dir.path();
    shot->save((folder / name).string(), "png");
  }
  Rect rectOf(Gtk::Widget& widget) {
    Rect r{0, 0, widget.get_allocated_width(), widget.get_allocated_height()};
    widget.translate_coordinates(*window, 0, 0, r.x, r.y);
    return r;
  }
  int countNear(const Glib::RefPtr<Gdk::Pixbuf>& shot, const Rect& r, std::uint32_t argb,
                int tolerance = 30) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(shot->get_height(), r.y + r.height); ++y) {
      for (int x = std::max(0, r.x); x < std::min(shot->get_width(), r.x + r.width); ++x) {
        if (near(kvtest::pixelOf(shot, x, y), argb, tolerance)) ++n;
      }
    }
    return n;
  }

  // Clicks a widget's centre, then moves the pointer off, so no tooltip covers the next target.
  void clickOn(Gtk::Widget& widget) {
    const auto p = kvtest::centreOf(widget);
    kvtest::xdotool("mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) +
                    " click 1 mousemove --sync 1900 1070");
    kvtest::settle(100ms);
  }

  // The project root picked with the folder button of its row.
  void chooseRoot(const std::filesystem::path& root) {
    chooser->answers = {root.string()};
    auto buttons = findAll<VXFilledButton>(first<MyForm>(page())->projectRootSelector().row());
    ASSERT_FALSE(buttons.empty());
    clickOn(*buttons.back());
    ASSERT_TRUE(pumpUntil(
        [&] { return runner()->startButton() && runner()->startButton()->is_sensitive(); }));
  }
  // Opens the header's language menu with the pointer; answers whether it opened.
  // On a busy machine the click can land while the picker is built again (a run's end arrives
  // late): the click is tried again, on the picker then on screen, until the menu shows.
  bool openLanguageMenu(std::chrono::milliseconds wait = 5s, int attempts = 12) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
      // The picker is built again when a run starts or ends: click the one on screen, laid out.
      CountryPickerDropdown* picker = nullptr;
      if (!pumpUntil([&] {
            picker = first<CountryPickerDropdown>(page());
            return picker && picker->get_mapped() && picker->get_allocated_width() > 1;
          })) {
        return false;
      }
      clickOn(*picker);
      // The picker is built again when a run starts or ends: the one of the page now.
      if (pumpUntil(
              [&] {
                auto* now = first<CountryPickerDropdown>(page());
                return now && now->menu().get_mapped();
              },
              wait)) {
        return true;
      }
    }
    return false;
  }
  // Picks a language in the open menu with the pointer.
  void pickLanguage(const std::string& name) {
    auto* picker = first<CountryPickerDropdown>(page());
    ASSERT_NE(picker, nullptr);
    Gtk::Widget* item = nullptr;
    for (Gtk::Widget* child : picker->menu().get_children()) {
      if (labelsOf(*child).find(name) != std::string::npos) item = child;
    }
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(pumpUntil([&] { return item->get_mapped() && item->get_allocated_height() > 1; }));
    clickOn(*item);
  }

  void runOnce(const std::string& shots, bool tryPicker);

  // The form's choices for `campaign` in its saved form state, taken when its root is chosen;
  // answers the run's `.log`.
  static std::filesystem::path writeFormState(const Campaign& campaign) {
    const auto base = campaign.root / "duvivedor_campagne2025.md";
    nlohmann::ordered_json state = {{"file", base.string()},
                                    {"projectRoot", campaign.root.string()},
                                    {"pakketVerdeling", campaign.verdeling.string()},
                                    {"pakketVerdelingSheets", {"Sheet1"}},
                                    {"pakketVerdelingSheet", "Sheet1"},
                                    {"rittenLijst", campaign.ritten.string()}};
    std::ofstream(campaign.root / "duvivedor_campagne2025.gui") << state.dump(2);
    return campaign.root / "duvivedor_campagne2025.log";
  }

  // The run's last line: in the log's visible part, drawn in its colour.
  void expectLastLineInView(const std::string& why) {
    auto* viewer = first<VXLogViewer>(page());
    ASSERT_NE(viewer, nullptr);
    auto rows = viewer->column().get_children();
    ASSERT_FALSE(rows.empty()) << why;
    auto labels = findAll<Gtk::Label>(*rows.back());
    ASSERT_EQ(labels.size(), 2u);
    Gtk::Label& message = *labels[1];
    const std::string text = message.get_text();
    EXPECT_TRUE(text.rfind("Klaar (", 0) == 0 || text.rfind("Ready (", 0) == 0 ||
                text.rfind("Voltooid met fouten", 0) == 0 ||
                text.rfind("Completed with errors", 0) == 0)
        << why << ": " << text;
    auto shot = capture();
    const Rect line = rectOf(message);
    const Rect view = rectOf(viewer->scrolledWindow());
    EXPECT_GE(line.y, view.y) << why;
    EXPECT_LE(line.y + line.height, view.y + view.height)
        << why << ": the last line is below the fold";
    // The message's ink: any pixel clearly apart from the log's background.
    const unsigned background =
        kvtest::pixelOf(shot, view.x + view.width - 40, line.y + line.height / 2);
    int ink = 0;
    for (int y = line.y; y < line.y + line.height; ++y) {
      for (int x = line.x; x < std::min(line.x + 200, line.x + line.width); ++x) {
        if (!near(kvtest::pixelOf(shot, x, y), 0xFF000000u | background, 90)) ++ink;
      }
    }
    EXPECT_GT(ink, 40) << why << ": the last line is not drawn";
  }
};

// One run started with the pointer: the panel with its green bar over the form while busy, then
// the run's last line in view. `shots` names the captures.
void RunPage::runOnce(const std::string& shots, bool tryPicker) {
  ASSERT_TRUE(pumpUntil([&] {
    auto* start = runner()->startButton();
    return start && start->get_mapped() && start->get_allocated_width() > 1 &&
           start->is_sensitive();
  }));
  // The start control is built again after each change of the form: the one on screen now.
  kvtest::settle(200ms);
  clickOn(*runner()->startButton());
  ASSERT_TRUE(pumpUntil([&] { return busy(); }, 120s)) << "Start begins a run";
  WorkerProgress* panel = progress();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return panel->get_mapped(); }, 60s)) << "the panel shows while busy";
  // Pages of the packing slip move the bar and the counter.
  ASSERT_TRUE(pumpUntil([&] { return panel->counter().get_mapped() || !busy(); }, 120s));
  ASSERT_TRUE(panel->counter().get_mapped()) << "no progress of the packing slip while busy";

  auto shot = capture();
  const bool inRun = busy();
  const Rect box = rectOf(*panel);
  const Rect bar = rectOf(panel->bar());
  const unsigned corner = kvtest::pixelOf(shot, box.x + box.width - 30, box.y + 8);
  save("run_page_busy_" + shots + ".png");
  ASSERT_TRUE(inRun) << "the run ended before the capture: make the campaign bigger";
  EXPECT_EQ(box.width, 520);
  EXPECT_NEAR(box.x + box.width / 2, 640, 2) << "centred on the page";
  EXPECT_EQ(bar.width, 358);
  EXPECT_EQ(bar.height, 10);
  EXPECT_GT(countNear(shot, bar, WorkerProgressBar::kGreen), 30) << "the bar's green is on screen";
  EXPECT_TRUE(near(corner, argbOf(panel->background()))) << std::hex << corner;
  // The form stays on screen above the panel.
  MyForm* form = first<MyForm>(page());
  EXPECT_TRUE(form->get_mapped());
  EXPECT_LT(rectOf(*form).y + 60, box.y);

  if (tryPicker) {
    // The picker ignores the pointer while busy.
    const bool opened = openLanguageMenu(800ms, 1);
    if (busy()) {
      EXPECT_FALSE(opened) << "the language menu opened during a run";
    }
  }

  ASSERT_TRUE(pumpUntil([&] { return !busy(); }, 300s)) << "the run ends";
  EXPECT_FALSE(progress()->get_visible()) << "the panel goes with the run";
  ASSERT_TRUE(pumpUntil([&] {
    auto rows = first<VXLogViewer>(page())->column().get_children();
    if (rows.empty()) return false;
    auto labels = findAll<Gtk::Label>(*rows.back());
    return labels.size() == 2 && (labels[1]->get_text().rfind("Klaar (", 0) == 0 ||
                                  labels[1]->get_text().rfind("Voltooid met fouten", 0) == 0);
  })) << "the run's last line";
  ASSERT_NO_FATAL_FAILURE(expectLastLineInView("after the run"));
  save("run_page_finished_" + shots + ".png");
}

TEST_F(RunPage, ABusyRunShowsTheProgressPanelOverTheFormAndEndsWithItsLastLineInView) {
  // Big enough that a run outlasts the capture of its busy page on a fast machine: some seconds.
  const Campaign campaign = generateCampaign(dir.path(), 3000, 12);
  ASSERT_NO_FATAL_FAILURE(open("nl_NL", "light"));
  save("run_page_idle_light_nl.png");
  ASSERT_NO_FATAL_FAILURE(chooseRoot(campaign.root));
  ASSERT_NO_FATAL_FAILURE(runOnce("light_nl", false));

  // Dark, switched by the header's toggle: the log keeps its end in view; the next run's panel
  // takes the dark theme.
  clickOn(*first<VXDarkModeToggleButton>(page()));
  ASSERT_TRUE(pumpUntil([&] {
    return VXProvider::of<VXDarkModeModel>(app->pageContext())->mode() == ThemeMode::dark;
  }));
  ASSERT_NO_FATAL_FAILURE(expectLastLineInView("after the switch to dark"));
  ASSERT_NO_FATAL_FAILURE(runOnce("dark_nl", true));

  // English: a new page, still at the log's end.
  ASSERT_TRUE(openLanguageMenu());
  ASSERT_NO_FATAL_FAILURE(pickLanguage("English"));
  ASSERT_TRUE(pumpUntil([&] { return !dutch(); }));
  ASSERT_NO_FATAL_FAILURE(expectLastLineInView("after a language switch"));
  save("run_page_finished_dark_en.png");
}

TEST_F(RunPage, FiveLanguageSwitchesLeaveOnePageAndItsSubscriptions) {
  ASSERT_NO_FATAL_FAILURE(open("en_US", "dark"));
  save("run_page_idle_dark_en.png");
  auto bus = VXProvider::of<RunnerEventBus>(app->pageContext());
  const std::size_t listeners = bus->subscriberCount();
  EXPECT_EQ(SimpleRunnerPage::liveCount(), 1);

  for (int i = 0; i < 5; ++i) {
    const bool wasDutch = dutch();
    Gtk::Widget* before = page();
    ASSERT_TRUE(openLanguageMenu()) << "switch " << i;
    ASSERT_NO_FATAL_FAILURE(pickLanguage(wasDutch ? "English" : "Nederlands"));
    ASSERT_TRUE(pumpUntil([&] {
      return page() != before && runner() != nullptr && dutch() != wasDutch;
    })) << "switch "
        << i;
    kvtest::settle(200ms);
    EXPECT_EQ(SimpleRunnerPage::liveCount(), 1) << "after switch " << i + 1;
    EXPECT_EQ(bus->subscriberCount(), listeners) << "after switch " << i + 1;
  }
  EXPECT_TRUE(dutch());
  save("run_page_idle_dark_nl.png");
}

TEST_F(RunPage, TheHeaderIconAndEveryFooterTooltipSpeakThePagesLanguage) {
  for (const std::string locale : {"nl_NL", "en_US"}) {
    ASSERT_NO_FATAL_FAILURE(open(locale, "light"));
    const bool nl = locale == "nl_NL";
    if (!nl) save("run_page_idle_light_en.png");

    HeaderIcon* icon = first<HeaderIcon>(page());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon().icon(), VXIcons::application);
    auto shot = capture();
    Rect inner = rectOf(icon->icon());
    const std::uint32_t ink = argbOf(ColorExtension::mostContrastingBlackOrWhite(icon->color()));
    EXPECT_GT(countNear(shot, inner, ink, 60), 25) << "the application icon is drawn in the circle";

    struct Tip {
      Gtk::Widget* target;
      std::string text;
    };
    std::vector<Tip> tips = {
        {first<VXAbout>(page()), nl ? "Over KOVA - pakbonnen" : "About KOVA - pakbonnen"},
        {first<VXPackagePage>(page()),
         nl ? "Geen pakketserver ingesteld" : "No package server set"},
    };
    for (const Tip& tip : tips) {
      ASSERT_NE(tip.target, nullptr);
      const auto p = kvtest::centreOf(*tip.target);
      kvtest::xdotool("mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y));
      Gtk::Window* shown = nullptr;
      pumpUntil(
          [&] {
            for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
              if (w->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP && w->get_mapped()) shown = w;
            }
            return shown != nullptr && labelsOf(*shown) == tip.text;
          },
          5s);
      ASSERT_NE(shown, nullptr) << "no tooltip over the control for " << tip.text;
      EXPECT_EQ(labelsOf(*shown), tip.text);
      kvtest::settle(200ms);
      auto tipShot = Gdk::Pixbuf::create(shown->get_window(), 0, 0, shown->get_allocated_width(),
                                         shown->get_allocated_height());
      ASSERT_TRUE(tipShot);
      EXPECT_GT(tipShot->get_width(), 40) << "the tooltip is drawn";
      kvtest::xdotool("mousemove --sync 1900 1070");
      pumpUntil([&] { return !shown->get_mapped(); }, 3s);
    }
    window.reset();
    app = nullptr;
    kvtest::settle(100ms);
  }
}

// The `.log`'s line that ends the run ("Klaar (...)", "Ready (...)") and the time it stamps.
std::optional<std::chrono::system_clock::time_point> endLineStamp(const std::string& log) {
  for (const char* word : {"  Klaar (", "  Ready ("}) {
    const auto at = log.find(word);
    if (at == std::string::npos || at < 23) continue;
    const std::string stamp = log.substr(at - 23, 23);  // yyyy-mm-dd hh:mm:ss.mmm
    std::tm local{};
    if (strptime(stamp.c_str(), "%Y-%m-%d %H:%M:%S", &local) == nullptr) return std::nullopt;
    local.tm_isdst = -1;
    const auto seconds = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return seconds + std::chrono::milliseconds(std::stoi(stamp.substr(20, 3)));
  }
  return std::nullopt;
}

std::chrono::system_clock::time_point modifiedAt(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(info.st_mtim.tv_sec) +
          std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// Frames the window's clock runs in `span`: none while nothing moves.
int framesDuring(Gtk::Window& window, std::chrono::milliseconds span) {
  int frames = 0;
  auto clock = Glib::wrap(gdk_window_get_frame_clock(window.get_window()->gobj()), true);
  auto counted = clock->signal_update().connect([&frames] { ++frames; });
  auto painted = clock->signal_paint().connect([&frames] { ++frames; });
  kvtest::settle(span);
  counted.disconnect();
  painted.disconnect();
  return frames;
}

// A campaign as big as a busy office's (1,000 stores x 40 order exports, some 2,000 slip pages),
// five runs from one window. Each run's end reaches the page at once, whatever the display's
// speed: its `.log` is written within a second of the end line it stamps, and Start takes the
// next press at once; the last run ends with errors. Run as well under an X server held to a
// loaded core (the test list's slow-display entry).
TEST_F(RunPage, FiveBigRunsFromOneWindowEachEndAtOnce) {
  const Campaign campaign = generateCampaign(dir.path(), 1000, 40);
  const auto logFile = writeFormState(campaign);
  const auto stickerSheet = campaign.root / "stickers_campagne2025.pdf";
  ASSERT_NO_FATAL_FAILURE(open("nl_NL", "dark"));
  ASSERT_NO_FATAL_FAILURE(chooseRoot(campaign.root));

  auto startLive = [&] {
    auto* start = runner() ? runner()->startButton() : nullptr;
    return start && start->get_mapped() && start->get_allocated_width() > 1 &&
           start->is_sensitive();
  };
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The last run ends with errors: a folder stands where its sticker sheet goes.
    const bool withErrors = run == 5;
    if (withErrors) {
      std::filesystem::remove(stickerSheet);
      std::filesystem::create_directories(stickerSheet / "in-the-way");
    }
    ASSERT_TRUE(pumpUntil(startLive));
    // The last run's log goes, so the one found next is this run's.
    std::filesystem::remove(logFile);
    const auto pressed = std::chrono::steady_clock::now();
    clickOn(*runner()->startButton());
    ASSERT_TRUE(pumpUntil([&] { return busy() || std::filesystem::exists(logFile); }, 60s))
        << "the press on a live Start was refused";
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(logFile) && !busy(); }, 600s))
        << "the run did not end";
    const std::string log = kvtest::readFile(logFile);
    const auto stamped = endLineStamp(log);
    ASSERT_TRUE(stamped.has_value()) << log.substr(log.size() > 800 ? log.size() - 800 : 0);
    const auto late = modifiedAt(logFile) - *stamped;
    EXPECT_LT(late, 1s) << "the .log came "
                        << std::chrono::duration_cast<std::chrono::milliseconds>(late).count()
                        << " ms after its end line";
    EXPECT_EQ(log.find("Voltooid met fouten") != std::string::npos, withErrors);
    // Start is back as the run's end arrives, not after the panel's last frames.
    ASSERT_TRUE(pumpUntil(startLive, 5s)) << "Start came back late after the run's end";
    EXPECT_FALSE(progress()->get_visible());
    std::printf("run %d: %.1f s from the press; .log %lld ms after its end line\n", run,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count(),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(late).count()));
    if (withErrors) {
      std::filesystem::remove_all(stickerSheet);
      save("run_page_finished_with_errors_dark_nl.png");
    }
  }
}

// Right after a run that ended with errors its red notice shows at the foot of the page, just
// below Start: a press on Start is taken at once, as after any run.
TEST_F(RunPage, StartTakesAPressRightAfterARunWithErrors) {
  const Campaign campaign = generateCampaign(dir.path(), 300, 12);
  const auto logFile = writeFormState(campaign);
  const auto stickerSheet = campaign.root / "stickers_campagne2025.pdf";
  std::filesystem::create_directories(stickerSheet / "in-the-way");
  ASSERT_NO_FATAL_FAILURE(open("nl_NL", "light"));
  ASSERT_NO_FATAL_FAILURE(chooseRoot(campaign.root));
  auto startLive = [&] {
    auto* start = runner() ? runner()->startButton() : nullptr;
    return start && start->get_mapped() && start->get_allocated_width() > 1 &&
           start->is_sensitive();
  };
  // The log panel's first line: the header of the last run, stamped when it started.
  auto firstLine = [&] {
    auto rows = first<VXLogViewer>(page())->column().get_children();
    if (rows.empty()) return std::string();
    std::string text;
    for (auto* label : findAll<Gtk::Label>(*rows.front())) text += label->get_text() + " ";
    return text;
  };
  std::string before = firstLine();
  for (int run = 1; run <= 2; ++run) {
    ASSERT_TRUE(pumpUntil(startLive));
    std::filesystem::remove(logFile);
    clickOn(*runner()->startButton());
    ASSERT_TRUE(pumpUntil([&] { return busy() || std::filesystem::exists(logFile); }, 60s))
        << "run " << run << ": the press on a live Start was refused";
    ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(logFile) && !busy(); }, 600s));
    EXPECT_NE(kvtest::readFile(logFile).find("Voltooid met fouten"), std::string::npos);
    // On screen: the log panel shows this run from its header on, and its red notice.
    const std::string now = firstLine();
    EXPECT_NE(now, before) << "run " << run << ": the log panel still shows the last run";
    before = now;
    auto messenger = VXProvider::maybeOf<VXScaffoldMessenger>(app->pageContext());
    ASSERT_TRUE(messenger);
    EXPECT_TRUE(pumpUntil([&] { return messenger->snackBarText().has_value(); }, 10s));
  }
}

// Between runs the window rests as it did before the first one: no frame asked for, the busy
// panel's gear and bar still.
TEST_F(RunPage, TheWindowRestsBetweenRunsAsBeforeTheFirst) {
  const Campaign campaign = generateCampaign(dir.path(), 1000, 40);
  const auto logFile = writeFormState(campaign);
  ASSERT_NO_FATAL_FAILURE(open("en_US", "light"));
  ASSERT_NO_FATAL_FAILURE(chooseRoot(campaign.root));
  auto* gear = first<VXSpinner>(progress());
  ASSERT_NE(gear, nullptr);
  EXPECT_FALSE(gear->ticking()) << "the hidden gear asks for frames before any run";
  kvtest::xdotool("mousemove --sync 1900 1070");
  kvtest::settle(1s);
  const int before = framesDuring(*window, 4s);

  ASSERT_TRUE(pumpUntil([&] {
    auto* start = runner()->startButton();
    return start && start->get_mapped() && start->get_allocated_width() > 1 &&
           start->is_sensitive();
  }));
  clickOn(*runner()->startButton());
  ASSERT_TRUE(pumpUntil([&] { return busy() || std::filesystem::exists(logFile); }, 60s));
  // The gear turns while the panel shows.
  ASSERT_TRUE(pumpUntil([&] { return !busy() || gear->ticking(); }, 60s));
  ASSERT_TRUE(pumpUntil([&] { return !busy() && std::filesystem::exists(logFile); }, 600s));
  kvtest::xdotool("mousemove --sync 1900 1070");
  EXPECT_FALSE(gear->ticking()) << "the hidden gear still asks for frames";
  EXPECT_FALSE(progress()->bar().sweeping());
  // The run's ready notice slides in and stays 15 s; measured once it has gone.
  ASSERT_TRUE(pumpUntil(
      [&] {
        for (auto* box : findAll<Gtk::EventBox>(*window)) {
          if (box->get_name() == "snack-bar") return false;
        }
        return true;
      },
      60s));
  kvtest::settle(1s);
  const int after = framesDuring(*window, 4s);
  EXPECT_EQ(after, before) << "frames in 4 s: " << before << " before the first run, " << after
                           << " after it";
}

}  // namespace
