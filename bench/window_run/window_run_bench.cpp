// The job from the work page's window against the same job without a window, alternated per
// round, on two campaigns: 300 stores x 150 order exports (a long log) and 1,000 stores x 40
// order exports (some 2,000 slip pages, a long busy panel). Every round's ratio, the medians and
// the 1.5x goal, which every round must hold.
#include <gtkmm.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "campaign_generator.hpp"
#include "fake_chooser.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/my_application.hpp"
#include "kovaslip/my_form.hpp"
#include "kvtest/widget_tree.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/worker_runner.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_single_directory_selector.hpp"

namespace fs = std::filesystem;

namespace {

struct Shape {
  int stores;
  int exports;
};
constexpr Shape kShapes[] = {{300, 150}, {1000, 40}};
// The time from the window divided by the time of the job alone.
constexpr double kRatioGoal = 1.5;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy because it sorts. The list must not be empty, which holds as there is at least one
// round. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A file that cannot be opened reads as empty text, so runEnded() is simply false while there is
// no log yet.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks for the closing line in English or Dutch. The whole log is read again on each poll, on the
// thread that also runs the window, so this cost is part of the windowed time.
bool runEnded(const fs::path& log) {
  const std::string text = readFile(log);
  return text.find("  Ready (") != std::string::npos || text.find("  Klaar (") != std::string::npos;
}

// Runs the main loop until `done` holds or the time is up.
bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto end = Clock::now() + timeout;
  auto context = Glib::MainContext::get_default();
  // The condition is tested before the clock, so something that came true just at the deadline
  // still counts.
  while (!done()) {
    if (Clock::now() > end) return false;
    context->iteration(false);
    // The iteration above does not block, so `done` is polled even when no events arrive. The 1 ms
    // sleep, taken only when nothing is waiting, keeps the loop from using a full core that the
    // worker may need.
    if (!context->pending()) g_usleep(1000);
  }
  return true;
}

template <class T>
T* first(Gtk::Widget* root) {
  // Accepts null, so lookups can be made while the page is not there yet.
  if (root == nullptr) return nullptr;
  auto found = kvtest::findAll<T>(*root);
  return found.empty() ? nullptr : found.front();
}

// The worker's run on this thread, as the worker thread runs it; its messages are dropped.
bool jobAlone(const Campaign& campaign, const fs::path& baseFile) {
  auto queue = std::make_shared<WorkerMessageQueue>();
  WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
  // These choices must stay the same as those in the state file written in main(), or the two
  // timings would compare different jobs.
  KovaDuvivedorWorkerParameters parameters(
      base, baseFile, campaign.root, campaign.verdeling, std::string("Sheet1"), campaign.ritten,
      KovaDuvivedorTextEn::instance(), KovaStackGeneratorTextEn::instance());
  KovaDuvivedorWorker worker(parameters);
  try {
    worker.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "job failed: %s\n", e.what());
    return false;
  }
  (void)queue->takeAll();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value that is already set in the environment.
  setenv("PKG_PDFLIB", KV_BUNDLE_DIR "/data/assets/packages/pkg_pdflib", 0);
  int runs = 10;
  for (int i = 1; i < argc; ++i) {
    // Text that is not a number reads as 0 and is raised to 1, so there is always a round to take
    // a median of.
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  Gtk::Main kit(argc, argv);

  std::string scratch = (fs::temp_directory_path() / "window-run-bench-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path folder = scratch;
  // The store lies in the scratch folder, which keeps the bench away from the user's own
  // preferences. It is registered, and the locale set, before the app is built.
  VXPreferences::registerStore(
      std::make_shared<VXJsonPreferencesStore>(folder / "preferences.json"));
  VXPreferences::set("userlocale", "en_US");
  auto chooser = std::make_shared<FakeChooser>();
  VXFileChooserChannel::install(chooser);
  SimpleRunnerOptions options = myRunnerOptions();
  options.splashMs = 10;
  Gtk::Window window;
  window.set_default_size(1280, 720);
  Gtk::Widget* root = simpleRunner(std::move(options));
  auto* app = first<SimpleRunnerApp>(root);
  window.add(*root);
  window.show_all();
  // Looked up again on each call instead of being kept, so that a page that was rebuilt does not
  // leave a stale pointer.
  auto runner = [&] { return first<WorkerRunner>(app->page()); };
  // Start counts as live when it is both enabled and shown on screen, the state in which a user
  // could click it.
  auto startLive = [&] {
    auto* r = runner();
    return r && r->startButton() && r->startButton()->is_sensitive() &&
           r->startButton()->get_mapped();
  };
  if (!pumpUntil([&] { return app->ready() && runner() != nullptr; }, std::chrono::seconds(60))) {
    std::fprintf(stderr, "the work page did not show\n");
    return 2;
  }

  bool allHold = true;
  for (const Shape& shape : kShapes) {
    const fs::path place =
        folder / (std::to_string(shape.stores) + "x" + std::to_string(shape.exports));
    std::printf("campaign of %d stores x %d exports in %s\n", shape.stores, shape.exports,
                place.c_str());
    std::fflush(stdout);
    const Campaign campaign = generateCampaign(place, shape.stores, shape.exports);
    std::string lower = campaign.root.filename().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold in a non-ASCII name.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path baseFile = campaign.root / ("duvivedor_" + lower + ".md");
    const fs::path logFile = fs::path(baseFile).replace_extension("log");
    // The form takes the rest of its choices from the state file when the root is chosen.
    nlohmann::ordered_json state = {{"file", baseFile.string()},
                                    {"projectRoot", campaign.root.string()},
                                    {"pakketVerdeling", campaign.verdeling.string()},
                                    {"pakketVerdelingSheets", {"Sheet1"}},
                                    {"pakketVerdelingSheet", "Sheet1"},
                                    {"rittenLijst", campaign.ritten.string()}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the click below makes the form look for it.
    std::ofstream(fs::path(baseFile).replace_extension("gui")) << state.dump(2);
    chooser->answers = {campaign.root.string()};
    auto buttons =
        kvtest::findAll<VXFilledButton>(first<MyForm>(app->page())->projectRootSelector().row());
    buttons.back()->button().clicked();
    // A live Start button is not enough: on the second campaign it may still belong to the first,
    // so the form's file is compared too.
    auto formTaken = [&] {
      const auto form = VXProvider::of<FormParametersProvider>(app->pageContext());
      return startLive() && form->file() == baseFile;
    };
    if (!pumpUntil(formTaken, std::chrono::seconds(60))) {
      std::fprintf(stderr, "the form did not take the campaign\n");
      return 2;
    }

    std::vector<double> alone, windowed;
    bool ok = true;
    double worst = 0;
    for (int round = 1; round <= runs; ++round) {
      auto start = Clock::now();
      // jobAlone() stands left of && so that it runs and is timed even after a failed round.
      ok = jobAlone(campaign, baseFile) && ok;
      alone.push_back(secondsSince(start));

      // A log left by an earlier run already has its closing line, and runEnded() would be true at
      // once.
      fs::remove(logFile);
      // Waiting for the button happens before the clock starts, so the tidying up after the
      // previous run is not charged to this one.
      if (!pumpUntil(startLive, std::chrono::seconds(120))) {
        std::fprintf(stderr, "Start did not come back\n");
        return 2;
      }
      start = Clock::now();
      runner()->startButton()->clicked();
      // The time ends when the closing line is seen in the log, not when Start is live again.
      const bool ended = pumpUntil([&] { return runEnded(logFile); }, std::chrono::seconds(600));
      windowed.push_back(secondsSince(start));
      ok = ended && ok;
      const double ratio = windowed.back() / alone.back();
      worst = std::max(worst, ratio);
      std::size_t lines = 0;
      for (char c : readFile(logFile)) lines += c == '\n';
      std::printf(
          "round %2d: job alone %7.2f s, from the window %7.2f s, ratio %.2fx (%zu log lines)%s\n",
          round, alone.back(), windowed.back(), ratio, lines, ended ? "" : " NOT ENDED");
      std::fflush(stdout);
    }
    // Judged on the worst round: ratios of 1.2, 1.3 and 1.6 miss although their median is within
    // the goal. `ok` is needed because a job that failed early or ran out of time has a
    // meaningless ratio.
    const bool holds = ok && worst <= kRatioGoal;
    std::printf(
        "%d x %d median: job alone %.2f s, from the window %.2f s, ratio %.2fx; worst round "
        "%.2fx (goal <= %.1fx in every round): %s\n",
        shape.stores, shape.exports, median(alone), median(windowed),
        median(windowed) / median(alone), worst, kRatioGoal, holds ? "holds" : "MISSED");
    std::fflush(stdout);
    allHold = allHold && holds;
  }
  VXFileChooserChannel::install(nullptr);
  std::error_code ignored;
  // The error_code form does not throw on a file that cannot be removed, so cleaning up cannot
  // change the result.
  fs::remove_all(folder, ignored);
  // 1 means a missed goal or a failed run; 2 is returned above when the bench could not be set up
  // or continued.
  return allHold ? 0 : 1;
}
