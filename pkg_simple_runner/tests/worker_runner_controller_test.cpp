/*
 * Drives a run from the press of Start to its end, with a real worker and bus, a fake form and a
 * temporary folder. The job runs on another thread, and what it sends reaches the display as the
 * default main context is iterated, so tests pump that context after a press. A test sets the
 * worker's callbacks before pressing, then compares the log entries, breadcrumbs, bus events and
 * files left behind. The bus events are kept as short strings, so their order can be checked in
 * one comparison.
 */
#include "pkg_simple_runner/worker_runner_controller.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_core_ui/vx_user_file_problem.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/send_port_extension.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/worker.hpp"

namespace {

// A form whose validation result the test chooses. It adds one field to the base class's JSON, so
// a saved state holds more than the common fields.
class FakeForm : public FormParametersProvider {
 public:
  bool valid = true;
  nlohmann::ordered_json toJson() const override {
    auto map = FormParametersProvider::toJson();
    map["input"] = "x";
    return map;
  }
  bool doValidate(const VXContext&) override { return valid; }
};

// Pumps the main loop until `done` holds or 60 s have passed (a loaded machine is slow).
template <class F>
bool pumpUntil(F done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // FALSE keeps the iteration from blocking, so the condition and the deadline are checked again
    // even when no source is ready.
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

// For checking that something does not happen: there is no condition to wait for, so the loop gets
// a fixed time in which a wrong effect could show.
void pumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

std::vector<std::string> messages(const VXLogViewerStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.entries()) out.push_back(e.message());
  return out;
}

std::vector<std::string> crumbs(const BreadCrumbList& list) {
  std::vector<std::string> out;
  for (const auto& c : list.items()) out.push_back(c.words);
  return out;
}

// What reaches the user as a file problem and what would be a crash report, recorded while in
// scope.
struct Reported {
  // Both handlers capture `this`, which is why copying is deleted and why they are removed at the
  // latest in the destructor.
  Reported() {
    vx::setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught.push_back(vx::exceptionText(e)); });
    setUserFileProblemHandler([this](UserFileTask task, const std::filesystem::path& file,
                                     std::exception_ptr) { problems.emplace_back(task, file); });
  }
  ~Reported() { stop(); }
  Reported(const Reported&) = delete;
  Reported& operator=(const Reported&) = delete;
  // Tests call this before their checks; the recorded vectors stay readable afterwards. The
  // destructor's second call just sets the handlers to null again.
  void stop() {
    setUserFileProblemHandler(nullptr);
    vx::setUncaughtErrorHandler(nullptr);
  }
  std::vector<std::string> uncaught;
  std::vector<std::pair<UserFileTask, std::filesystem::path>> problems;
};

struct Fixture : ::testing::Test {
  kvtest::TempDir dir{"runner"};
  std::shared_ptr<RunnerEventBus> bus = std::make_shared<RunnerEventBus>();
  std::shared_ptr<Worker> worker = std::make_shared<Worker>();
  std::vector<std::string> events;
  FakeForm form;
  QueueProvider queue;
  // Declared last so that it is destroyed first, while the form, queue, worker, bus and folder
  // above still exist. Its end may have to wait for a job and write a log into that folder.
  std::unique_ptr<WorkerRunnerController> controller;

  void SetUp() override {
    VXBuildVersion version{"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 1",
                           "Version 0.1.63"};
    // The texts are a static object, so their shared_ptr is built with an empty owner: it points
    // at the instance and never deletes it.
    VXContext context = VXContext()
                            .provide(bus)
                            .provide(std::make_shared<VXBuildVersion>(version))
                            .provide(worker)
                            .provide(std::shared_ptr<SimpleRunnerText>(
                                std::shared_ptr<SimpleRunnerText>(),
                                const_cast<SimpleRunnerTextEn*>(&SimpleRunnerTextEn::instance())));
    // Passes the base parameters on unchanged. Tests about a failing builder replace this with one
    // that throws.
    worker->parametersCallback = [](const VXContext&, FormParametersProvider&,
                                    const WorkerParameters& base) {
      return std::make_shared<WorkerParameters>(base);
    };
    bus->subscribe([this](const RunnerEvent& e) {
      if (std::holds_alternative<BusyEvent>(e)) events.push_back("busy");
      if (const auto* ready = std::get_if<ReadyEvent>(&e)) {
        // Indexed by the numeric value of the outcome, so the order here must follow the
        // enumerators: value 0 gives "ready" and value 3 gives "ready:aborted".
        static const char* const outcomes[] = {"ready", "ready:warnings", "ready:errors",
                                               "ready:aborted"};
        events.push_back(outcomes[static_cast<int>(ready->outcome)]);
      }
      if (std::holds_alternative<ClearEvent>(e)) events.push_back("clear");
    });
    controller = std::make_unique<WorkerRunnerController>(context);
    controller->model().clear();
    form.setFile(dir / "duvivedor_x.md");
  }

  // The log and the saved form state take the form file's name with another extension. The .md
  // file itself is not created.
  std::filesystem::path logFile() const { return dir / "duvivedor_x.log"; }
  std::filesystem::path guiFile() const { return dir / "duvivedor_x.gui"; }
  // Existence alone proves nothing, because some tests put an old log at this path first; the
  // "Ready (" line shows that a run wrote it.
  bool logComplete() const {
    return std::filesystem::exists(logFile()) &&
           kvtest::readFile(logFile()).find("Ready (") != std::string::npos;
  }
  const VXLogViewerStore& store() { return *controller->model().store(); }

  void runToEnd(const std::string& lastLine) {
    controller->_ON_Process(form, queue);
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(pumpUntil([&] {
      auto m = messages(store());
      return !m.empty() && m.back() == lastLine;
    })) << "log ends: "
        << (store().entries().empty() ? "" : store().entries().back().message());
    // The last line can appear before the ready event is delivered, and callers look at `events`
    // right after this.
    pumpFor(50);
  }
};

TEST_F(Fixture, InvalidFormStartsNothing) {
  form.valid = false;
  // An old log is put there to show that a rejected form does not remove it.
  std::ofstream(logFile()) << "old\n";
  controller->_ON_Process(form, queue);
  pumpFor(100);
  EXPECT_FALSE(std::filesystem::exists(guiFile()));
  EXPECT_TRUE(std::filesystem::exists(logFile()));
  EXPECT_TRUE(events.empty());
}

TEST_F(Fixture, CleanRunLinesBreadcrumbsAndLog) {
  std::ofstream(logFile()) << "old\n";
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters> p) {
    p->sendPort.send(std::string("working"));
    // A duration of 0 ms would be written as "--", so the job lasts a few milliseconds to make the
    // "0:00:00." check hold.
    g_usleep(5000);
  };
  controller->_ON_Process(form, queue);
  // Waits for the file rather than the display, since the log is written after the ready notice;
  // by then the entries and events are complete too.
  ASSERT_TRUE(pumpUntil([&] {
    return std::filesystem::exists(logFile()) &&
           kvtest::readFile(logFile()).find("Ready (") != std::string::npos;
  }));
  auto m = messages(store());
  ASSERT_EQ(m.size(), 7u) << ::testing::PrintToString(m);
  EXPECT_EQ(m[0].rfind("kovaslip/0.1.63/", 0), 0u) << m[0];
  EXPECT_NE(m[0].find(" (linux)"), std::string::npos);
  EXPECT_EQ((std::vector<std::string>{m[1], m[2], m[3], m[4], m[5]}),
            (std::vector<std::string>{".", "Start", ".", "working", "."}));
  EXPECT_TRUE(m[6].starts_with("Ready (0:00:00.")) << m[6];
  EXPECT_EQ(crumbs(*controller->model().crumbs()), (std::vector<std::string>{"Start", "Ready"}));
  EXPECT_EQ(events, (std::vector<std::string>{"busy", "clear", "ready"}));
  EXPECT_TRUE(std::filesystem::exists(guiFile()));
  // One line per entry, the old content gone.
  const std::string log = kvtest::readFile(logFile());
  // Seven entries give seven newlines, which also shows that the last line is ended.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7);
  EXPECT_EQ(log.find("old"), std::string::npos);
}

TEST_F(Fixture, WarningsOnlyEndWithBoldWarningSummary) {
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters> p) {
    SendPortExtension::sendWarning(p->sendPort, "careful");
  };
  runToEnd("Completed with warnings");
  EXPECT_EQ(events.back(), "ready:warnings");
  const auto& entries = store().entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].message(), ".");
  EXPECT_EQ(entries.back().severity(), ErrorSeverity::warning);
  EXPECT_TRUE(entries.back().bold());
}

TEST_F(Fixture, ErrorsEndWithBoldErrorSummary) {
  // The warning comes after the error, yet the summary and the outcome follow the error: the worst
  // severity counts, not the latest.
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters> p) {
    SendPortExtension::sendError(p->sendPort, "broken");
    SendPortExtension::sendWarning(p->sendPort, "careful");
  };
  runToEnd("Completed with errors");
  EXPECT_EQ(events.back(), "ready:errors") << "the ready notice says the run had errors";
  EXPECT_EQ(store().entries().back().severity(), ErrorSeverity::error);
  EXPECT_TRUE(store().entries().back().bold());
}

TEST_F(Fixture, FailingJobShowsAbortAndLeavesNoLog) {
  std::ofstream(logFile()) << "old\n";
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters>) {
    throw std::runtime_error("disk on fire");
  };
  runToEnd("Processing is aborted, output may be incomplete (or removed)!");
  // Gives a log written late the time to show up. The old file must be gone and no new one may
  // take its place.
  pumpFor(100);
  EXPECT_FALSE(std::filesystem::exists(logFile()));
  auto m = messages(store());
  EXPECT_NE(std::find(m.begin(), m.end(), "disk on fire"), m.end());
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m[m.size() - 2], "Error");
  EXPECT_FALSE(store().entries().back().bold());
  EXPECT_EQ(crumbs(*controller->model().crumbs()).back(), "Error");
  EXPECT_EQ(events.back(), "ready:aborted");
}

// A run log that cannot be written is the user's file problem, named with the file, and no
// crash report.
TEST_F(Fixture, UnwritableRunLogIsTheUsersToSee) {
  Reported reported;
  const auto& uncaught = reported.uncaught;
  const auto& problems = reported.problems;
  // A folder with something in it stands at the log's path, so the path can be neither opened for
  // writing nor cleared by a plain remove.
  std::filesystem::create_directories(logFile() / "inside");
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters>) {};
  controller->_ON_Process(form, queue);
  EXPECT_TRUE(pumpUntil([&] { return !problems.empty(); }));
  pumpFor(100);
  reported.stop();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].first, UserFileTask::writeRunLog);
  EXPECT_EQ(problems[0].second, logFile());
  EXPECT_TRUE(uncaught.empty()) << uncaught.front();
}

TEST_F(Fixture, FailingParametersBuilderIsAFailedRun) {
  worker->parametersCallback =
      [](const VXContext&, FormParametersProvider&,
         const WorkerParameters&) -> std::shared_ptr<const WorkerParameters> {
    throw std::invalid_argument("no project root");
  };
  runToEnd("Processing is aborted, output may be incomplete (or removed)!");
  auto m = messages(store());
  EXPECT_NE(std::find(m.begin(), m.end(), "no project root"), m.end());
  // The builder fails before the run becomes busy, so neither "busy" nor "clear" comes before the
  // aborted notice.
  EXPECT_EQ(events, (std::vector<std::string>{"ready:aborted"}));
}

// One press, one run: presses while a run is asked for, busy or ending are ignored, whatever the
// bus has delivered; the run's end (its `.log` written) lets the next press through.
TEST_F(Fixture, PressesWhileARunLastsStartNothing) {
  // Atomic because the job uses them on the worker thread while the test reads and sets them on
  // this one.
  std::atomic<int> jobs{0};
  std::atomic<bool> release{false};
  worker->workerCallback = [&](std::shared_ptr<const WorkerParameters>) {
    ++jobs;
    while (!release) g_usleep(1000);
  };
  std::vector<bool> told;
  controller->setOnRunningChanged([&] { told.push_back(controller->running()); });
  controller->_ON_Process(form, queue);
  EXPECT_TRUE(controller->running());
  EXPECT_EQ(told, std::vector<bool>{true}) << "told at once, before any bus event arrived";
  controller->_ON_Process(form, queue);  // the second click of a double-click
  ASSERT_TRUE(pumpUntil([&] { return jobs == 1; }));
  controller->_ON_Process(form, queue);  // a click while busy
  pumpFor(100);
  release = true;
  // The page turns idle at ReadyEvent; the run lasts until its `.log` is written.
  bool pressedAtReady = false;
  auto id = bus->on<ReadyEvent>([&](const ReadyEvent&) {
    controller->_ON_Process(form, queue);
    pressedAtReady = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return !controller->running(); }));
  // The listener refers to a local and would press again in the second run below, so it is taken
  // off here.
  bus->cancel(id);
  EXPECT_TRUE(pressedAtReady);
  EXPECT_TRUE(logComplete());
  // Four presses were made, counting the one inside the ready listener, and one job ran.
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"busy", "clear", "ready"}));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  controller->_ON_Process(form, queue);
  ASSERT_TRUE(pumpUntil([&] { return jobs == 2 && !controller->running(); }));
}

// Every way a press ends without a run, or with a failed one, lets the next press through.
TEST_F(Fixture, APressThatStartsNoRunOrAFailedOneFreesStart) {
  form.valid = false;
  controller->_ON_Process(form, queue);
  // The rejected press is over when the call returns, so no pumping is needed before this check.
  EXPECT_FALSE(controller->running());
  form.valid = true;
  worker->workerCallback = [](std::shared_ptr<const WorkerParameters>) {
    throw std::runtime_error("disk on fire");
  };
  controller->_ON_Process(form, queue);
  EXPECT_TRUE(controller->running());
  ASSERT_TRUE(pumpUntil([&] { return !controller->running(); }));
  worker->parametersCallback =
      [](const VXContext&, FormParametersProvider&,
         const WorkerParameters&) -> std::shared_ptr<const WorkerParameters> {
    throw std::invalid_argument("no project root");
  };
  controller->_ON_Process(form, queue);
  ASSERT_TRUE(pumpUntil([&] { return !controller->running(); }));
  // The rejected form adds no event, the throwing job adds the first three, and the throwing
  // builder adds just the last.
  EXPECT_EQ(events, (std::vector<std::string>{"busy", "clear", "ready:aborted", "ready:aborted"}));
}

// The run's end (summary, ready notice, `.log`, the end of the busy state) comes as soon as the
// job ends, even while the display draws without pause: a source of GDK's redraw priority that is
// always ready holds back everything of idle priority, never the run's end.
TEST_F(Fixture, TheRunEndsWhileTheDisplayDrawsWithoutPause) {
  GSource* drawing = g_idle_source_new();
  // In GLib a lower number is more urgent, and ready sources of a less urgent priority wait. This
  // one has 100 + 20 = 120, ahead of the default idle priority of 200 but behind the default
  // priority of 0.
  g_source_set_priority(drawing, G_PRIORITY_HIGH_IDLE + 20);
  g_source_set_callback(
      drawing, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(drawing, nullptr);
  // A failed ASSERT returns from the test early. Without this guard the source would stay on the
  // default context and keep firing in later tests; destroy detaches it and unref drops the
  // reference from its creation.
  struct Detach {
    GSource* source;
    ~Detach() {
      g_source_destroy(source);
      g_source_unref(source);
    }
  } detach{drawing};

  // Both endings are tried, because a run with errors writes a summary after the ready line and
  // that must get into the log as well.
  for (const bool withErrors : {false, true}) {
    SCOPED_TRACE(withErrors ? "with errors" : "clean");
    // The fixture's list keeps growing over both runs, and the comparison below is for one run.
    events.clear();
    worker->workerCallback = [withErrors](std::shared_ptr<const WorkerParameters> p) {
      if (withErrors) SendPortExtension::sendError(p->sendPort, "broken");
    };
    controller->_ON_Process(form, queue);
    ASSERT_TRUE(pumpUntil([&] { return !controller->running(); })) << "the run never ended";
    EXPECT_TRUE(logComplete());
    const std::string log = kvtest::readFile(logFile());
    EXPECT_EQ(log.find("Completed with errors") != std::string::npos, withErrors) << log;
    EXPECT_EQ(events,
              (std::vector<std::string>{"busy", "clear", withErrors ? "ready:errors" : "ready"}));
  }
}

// A form state that cannot be saved at Start (a folder in its place) starts no run: the user's
// file problem, named with the file, and Start free again; no crash report.
TEST_F(Fixture, AFormStateThatCannotBeSavedStartsNoRun) {
  Reported reported;
  const auto& uncaught = reported.uncaught;
  const auto& problems = reported.problems;
  std::filesystem::create_directories(guiFile() / "inside");
  bool ran = false;
  worker->workerCallback = [&ran](std::shared_ptr<const WorkerParameters>) { ran = true; };
  controller->_ON_Process(form, queue);
  // Saving happens within the press itself, so Start is free again before the main loop has turned
  // once.
  EXPECT_FALSE(controller->running());
  pumpFor(100);
  reported.stop();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].first, UserFileTask::saveForm);
  EXPECT_EQ(problems[0].second, guiFile());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(uncaught.empty()) << uncaught.front();
}

// The page closed while a run is busy (the window shut): the job runs to its end before the
// controller is gone, and the run's `.log` is written with everything the job reported.
TEST_F(Fixture, ClosingWhileARunIsBusyWaitsForTheJobAndWritesItsLog) {
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  worker->workerCallback = [&](std::shared_ptr<const WorkerParameters> p) {
    p->sendPort.send(std::string("first half"));
    started = true;
    while (!release) g_usleep(1000);
    p->sendPort.send(std::string("second half"));
    finished = true;
  };
  controller->_ON_Process(form, queue);
  // The controller must be destroyed in the middle of the job, so the test waits until the job has
  // really begun.
  ASSERT_TRUE(pumpUntil([&] { return started.load(); }));
  // The reset below blocks this thread until the job ends, so another thread has to release the
  // job. The 200 ms give the reset time to begin while the job is still held.
  std::thread later([&] {
    g_usleep(200 * 1000);
    release = true;
  });
  controller.reset();
  later.join();
  EXPECT_TRUE(finished) << "the job was cut off";
  // Nothing is pumped after the reset: the log has to be finished by the time the controller is
  // gone.
  ASSERT_TRUE(logComplete());
  const std::string log = kvtest::readFile(logFile());
  EXPECT_NE(log.find("first half"), std::string::npos) << log;
  EXPECT_NE(log.find("second half"), std::string::npos) << log;
  // A clean run with one job line has seven lines; this job sends two, so there are eight.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8) << log;
}

// Zero and negative durations give "--". For 3723004 ms, 3600000 is one hour, 120000 two minutes,
// 3000 three seconds and 4 ms remain, giving "1:02:03.004000": hours without padding, and the
// fraction in six digits.
TEST(FormattedDuration, Table) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {{0, "--"},
                                                                   {-5, "--"},
                                                                   {1, "0:00:00.001000"},
                                                                   {7250, "0:00:07.250000"},
                                                                   {3723004, "1:02:03.004000"}};
  for (const auto& [ms, text] : cases) {
    EXPECT_EQ(WorkerRunnerController::_getFormattedDuration(ms), text) << ms;
  }
}

}  // namespace
