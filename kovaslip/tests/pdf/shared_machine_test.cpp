// Runs on a machine shared with other users: nothing planted in the temp folder or beside the
// campaign is written through, the user's permissions on the files stay, a killed run's leftovers
// go with the next run, and a PDF step that loses its data or its finished file says so instead of
// announcing a file it did not write.
#include <fcntl.h>
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "kovaslip/my_worker_callbacks.hpp"
#include "kovaslip/pdf_builder.hpp"
#include "kvtest/command_output.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_core/vx_build_version.hpp"
#include "pkg_simple_runner/queue_provider.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/worker.hpp"
#include "pkg_simple_runner/worker_runner_controller.hpp"
#include "run_on_new_thread.hpp"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

void useBundle() {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
}

// Every entry below `folder` (links and hidden files too), relative to it.
std::set<std::string> entriesBelow(const fs::path& folder) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(fs::relative(entry.path(), folder).string());
  }
  return entries;
}

bool isCleanRegularPdf(const fs::path& file) {
  return fs::is_regular_file(fs::symlink_status(file)) &&
         kvtest::commandOutput("qpdf --check '" + file.string() + "' 2>&1")
                 .find("No syntax or stream encoding errors") != std::string::npos;
}

// A campaign of two stores, run as the job on a thread of its own whose temp folder is `temp`.
struct Campaign {
  kvtest::TempDir dir{"shared_machine"};
  kvtest::TempDir temp{"shared_machine_tmp"};
  std::shared_ptr<WorkerMessageQueue> queue = std::make_shared<WorkerMessageQueue>();
  bool dutch = false;

  fs::path root() const { return dir / "Campagne12"; }
  fs::path slip() const { return root() / "duvivedor_campagne12.pdf"; }
  fs::path data() const { return root() / "stickers_campagne12.tsv"; }
  fs::path sheet() const { return root() / "stickers_campagne12.pdf"; }
  const KovaDuvivedorText& texts() const {
    return dutch ? static_cast<const KovaDuvivedorText&>(KovaDuvivedorTextNl::instance())
                 : KovaDuvivedorTextEn::instance();
  }

  Campaign() {
    dir.write("Campagne12/orders/a.xml", "");
    dir.write("Campagne12/orders/a.tsv",
              "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
              "Info:\t12_2025, campagne\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
              "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n"
              "00001\tNoord\t\t\t\t01_0001\tvrijdag\t\tend\n"
              "00002\tZuid\t\t\t\t01_0002\tdinsdag\t\tend\n");
  }

  void run(const std::function<void(KovaDuvivedorWorker&)>& adjust = {}) {
    const SimpleRunnerText& runner =
        dutch ? static_cast<const SimpleRunnerText&>(SimpleRunnerTextNl::instance())
              : SimpleRunnerTextEn::instance();
    WorkerParameters parameters(SendPort(queue), runner);
    KovaDuvivedorWorker worker(KovaDuvivedorWorkerParameters(
        parameters, root() / "duvivedor_campagne12.md", root(), std::nullopt, std::nullopt,
        std::nullopt, texts(),
        dutch ? static_cast<const KovaStackGeneratorText&>(KovaStackGeneratorTextNl::instance())
              : KovaStackGeneratorTextEn::instance()));
    if (adjust) adjust(worker);
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> earlier =
        before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", temp.path().c_str(), 1);
    runOnNewThread(worker, *queue);
    if (earlier) {
      setenv("TMPDIR", earlier->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // "exception: ", "error: " or "info: " and the message.
  std::vector<std::string> log() {
    std::vector<std::string> out;
    for (const auto& m : queue->takeAll()) {
      if (auto* e = std::get_if<ExceptionEvent>(&m)) out.push_back("exception: " + e->message);
      if (auto* entry = std::get_if<VXLogInfo>(&m)) {
        out.push_back((entry->severity() == ErrorSeverity::error ? "error: " : "info: ") +
                      entry->message());
      }
    }
    return out;
  }

  std::string announced(const fs::path& file) const {
    return std::string("info: ") + (dutch ? "Uitvoer bestand: " : "Output file: ") + file.string();
  }
};

// Links another user could plant in the shared temp folder, at the names the temporary PDFs once
// had there (the campaign's path mirrored, and directly in it): the run does not use that folder.
TEST(SharedMachine, LinksPlantedInTheTempFolderAreNotWrittenThrough) {
  useBundle();
  Campaign campaign;
  kvtest::TempDir victims{"shared_machine_victims"};
  const fs::path victim = victims.write("precious.pdf", "not to be touched");
  const fs::path mirrored = fs::path(campaign.temp.path().string() + campaign.root().string());
  fs::create_directories(mirrored);
  const std::vector<fs::path> planted = {
      mirrored / "duvivedor_campagne12.tmp.pdf",
      mirrored / "stickers_campagne12.pdf",
      campaign.temp / "duvivedor_campagne12.tmp.pdf",
      campaign.temp / "stickers_campagne12.pdf",
  };
  for (const auto& link : planted) fs::create_symlink(victim, link);
  const auto tempBefore = entriesBelow(campaign.temp.path());

  campaign.run();

  const auto log = campaign.log();
  for (const auto& line : log) EXPECT_EQ(line.rfind("info: ", 0), 0u) << line;
  EXPECT_THAT(log, testing::Contains(campaign.announced(campaign.slip())));
  EXPECT_THAT(log, testing::Contains(campaign.announced(campaign.sheet())));
  EXPECT_EQ(kvtest::readFile(victim), "not to be touched");
  EXPECT_EQ(entriesBelow(victims.path()), std::set<std::string>{"precious.pdf"});
  for (const auto& link : planted) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link;
  EXPECT_EQ(entriesBelow(campaign.temp.path()), tempBefore) << "the temp folder is not used";
  EXPECT_TRUE(isCleanRegularPdf(campaign.slip()));
  EXPECT_TRUE(isCleanRegularPdf(campaign.sheet()));
}

// A run as Start makes it: the form saved as ".gui", the job on the runner's worker thread, the
// log written as ".log" once the run is over.
struct StartedRun {
  std::shared_ptr<RunnerEventBus> bus = std::make_shared<RunnerEventBus>();
  std::shared_ptr<Worker> worker = std::make_shared<Worker>();
  MyFormParametersProvider form;
  QueueProvider queue;
  std::unique_ptr<WorkerRunnerController> controller;
  int ready = 0;

  template <typename T, typename Instance>
  static std::shared_ptr<T> unowned(const Instance& instance) {
    return std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<Instance*>(&instance));
  }

  StartedRun(const fs::path& base, const fs::path& root) {
    const VXContext context =
        VXContext()
            .provide(bus)
            .provide(std::make_shared<VXBuildVersion>())
            .provide(worker)
            .provide(unowned<SimpleRunnerText>(SimpleRunnerTextEn::instance()))
            .provide(unowned<KovaDuvivedorText>(KovaDuvivedorTextEn::instance()))
            .provide(unowned<KovaStackGeneratorText>(KovaStackGeneratorTextEn::instance()));
    worker->parametersCallback = myWorkerParametersCallback;
    worker->workerCallback = myWorkerCallback;
    bus->subscribe([this](const RunnerEvent& event) {
      if (std::holds_alternative<ReadyEvent>(event)) ++ready;
    });
    controller = std::make_unique<WorkerRunnerController>(context);
    form.setFile(base);
    form.setProjectRoot(root);
  }

  // Presses Start and waits until the run is over and its log is written (by a task the run's
  // end queues).
  void start(const fs::path& log) {
    const int before = ready;
    controller->_ON_Process(form, queue);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (ready == before) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run did not end";
      g_main_context_iteration(nullptr, FALSE);
    }
    while (g_main_context_pending(nullptr)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run's end does not rest";
      g_main_context_iteration(nullptr, FALSE);
    }
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(log)));
    ASSERT_NE(kvtest::readFile(log).find("Ready ("), std::string::npos);
  }

  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& entry : controller->model().store()->entries()) {
      if (entry.severity() == ErrorSeverity::error) out.push_back(entry.message());
    }
    return out;
  }
};

mode_t modeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(lstat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

// Another user who may write in the campaign folder plants a link at every name the run writes,
// leading out of the folder to a file of the user's or to nothing yet. Each output replaces the
// link with a regular file of its own: no link's target changes and nothing is made at a
// dangling one. A rerun then keeps the mode each output was given (a closed slip stays closed).
TEST(SharedMachine, LinksPlantedAtTheOutputNamesAreReplacedNeverWrittenThrough) {
  useBundle();
  const std::vector<std::string> outputs = {"duvivedor_campagne12.md",  "duvivedor_campagne12.html",
                                            "duvivedor_campagne12.pdf", "duvivedor_campagne12.log",
                                            "duvivedor_campagne12.gui", "stickers_campagne12.tsv",
                                            "stickers_campagne12.pdf"};
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling links" : "links to the user's files");
    Campaign campaign;
    kvtest::TempDir victims{"shared_machine_victims"};
    StartedRun run(campaign.root() / "duvivedor_campagne12.md", campaign.root());
    std::set<std::string> victimNames;
    for (const auto& name : outputs) {
      const fs::path victim = victims / ("victim_" + name);
      if (!dangling) {
        victims.write(victim.filename(), "the user's own " + name);
        ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
        victimNames.insert(victim.filename());
      }
      fs::create_symlink(victim, campaign.root() / name);
    }

    run.start(campaign.root() / "duvivedor_campagne12.log");

    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    EXPECT_EQ(entriesBelow(victims.path()), victimNames) << "nothing made at a link's target";
    for (const auto& name : victimNames) {
      EXPECT_EQ(kvtest::readFile(victims / name), "the user's own " + name.substr(7));
      EXPECT_EQ(modeOf(victims / name), 0600u) << name;
    }
    // The report copies are the PDF step's scratch files: written, then removed.
    EXPECT_EQ(
        entriesBelow(campaign.root()),
        (std::set<std::string>{"duvivedor_campagne12.gui", "duvivedor_campagne12.log",
                               "duvivedor_campagne12.pdf", "orders", "orders/a.tsv", "orders/a.xml",
                               "stickers_campagne12.pdf", "stickers_campagne12.tsv"}));
    EXPECT_TRUE(isCleanRegularPdf(campaign.slip()));
    EXPECT_TRUE(isCleanRegularPdf(campaign.sheet()));
    for (const auto& name :
         {"duvivedor_campagne12.gui", "duvivedor_campagne12.log", "stickers_campagne12.tsv"}) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(campaign.root() / name))) << name;
    }
    EXPECT_NE(kvtest::readFile(campaign.root() / "duvivedor_campagne12.gui").find("projectRoot"),
              std::string::npos);
    EXPECT_EQ(kvtest::readFile(campaign.data()).rfind("filiaalnummer\t", 0), 0u);

    // (The runner removes the log of the run before when a run starts: no log is replaced.)
    const std::map<std::string, mode_t> modes = {{"duvivedor_campagne12.pdf", 0640},
                                                 {"stickers_campagne12.pdf", 0600},
                                                 {"stickers_campagne12.tsv", 0640},
                                                 {"duvivedor_campagne12.gui", 0600}};
    for (const auto& [name, mode] : modes) {
      ASSERT_EQ(chmod((campaign.root() / name).c_str(), mode), 0);
    }

    run.start(campaign.root() / "duvivedor_campagne12.log");

    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    for (const auto& [name, mode] : modes) EXPECT_EQ(modeOf(campaign.root() / name), mode) << name;
    EXPECT_TRUE(isCleanRegularPdf(campaign.slip()));
    EXPECT_TRUE(isCleanRegularPdf(campaign.sheet()));
  }
}

// Leftovers of a run killed (-9) while it wrote: hidden siblings of each file the job writes.
std::vector<fs::path> leftoversOfAKilledRun(const fs::path& root) {
  const std::vector<std::string> names = {"duvivedor_campagne12.md", "duvivedor_campagne12.html",
                                          "duvivedor_campagne12.pdf", "stickers_campagne12.tsv",
                                          "stickers_campagne12.pdf"};
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& name : names) {
      const auto sibling = root / ("." + name + "." + std::to_string(getpid()) + ".17");
      const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0 || write(fd, "half", 4) != 4) _exit(1);
    }
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  std::vector<fs::path> leftovers;
  for (const auto& name : names) {
    leftovers.push_back(root / ("." + name + "." + std::to_string(pid) + ".17"));
    // The next run comes later: a writer gone for less than a minute may be on another machine.
    const timespec minutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    utimensat(AT_FDCWD, leftovers.back().c_str(), minutesAgo, 0);
  }
  return leftovers;
}

TEST(SharedMachine, ARerunKeepsTheDataFilesModeAndSweepsWhatAKilledRunLeft) {
  useBundle();
  Campaign campaign;
  campaign.run();
  campaign.log();
  ASSERT_EQ(chmod(campaign.data().c_str(), 0640), 0);
  const auto leftovers = leftoversOfAKilledRun(campaign.root());
  for (const auto& file : leftovers) ASSERT_TRUE(fs::exists(file)) << file;

  campaign.run();

  for (const auto& line : campaign.log()) EXPECT_EQ(line.rfind("info: ", 0), 0u) << line;
  struct stat info {};
  ASSERT_EQ(stat(campaign.data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_EQ(
      entriesBelow(campaign.root()),
      (std::set<std::string>{"duvivedor_campagne12.pdf", "orders", "orders/a.tsv", "orders/a.xml",
                             "stickers_campagne12.pdf", "stickers_campagne12.tsv"}));
}

// The finished sheet taken away between the end of its document and its move into place.
class SheetLosingItsFinishedFile : public PdfBuilder {
 public:
  using PdfBuilder::PdfBuilder;
  fs::path finalFile;
  // The engine's finished file: the one hidden sibling of the final file.
  vx::Future<void> onControllerEndDocument() override {
    const std::string prefix = "." + finalFile.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(finalFile.parent_path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path());
    }
    return vx::Future<void>::value();
  }
};

TEST(SharedMachine, AStickerSheetWithoutItsDataOrItsFinishedFileIsAFailureNotAnOutput) {
  useBundle();
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    {
      // The data file is gone before it is read back.
      Campaign campaign;
      campaign.dutch = dutch;
      campaign.run([&](KovaDuvivedorWorker& worker) {
        const auto* texts = &campaign.texts();
        worker.stickerSheet = [&, texts](SpreadsheetProvider& data, StickerItemsProvider& items,
                                         PageLayoutProvider& layout) {
          fs::remove(campaign.data());
          data.setSpreadsheet(campaign.data());
          return PdfBuilder(data, items, layout, texts).build();
        };
      });
      const auto log = campaign.log();
      const std::string expected =
          campaign.texts().stickerSheetFailed() +
          campaign.texts().stickerDataUnreadable(campaign.data().string(), "");
      const std::string lead = expected.substr(0, expected.find('('));
      EXPECT_THAT(log, testing::Contains(testing::StartsWith("error: " + lead)));
      EXPECT_THAT(log, testing::Not(testing::Contains(campaign.announced(campaign.sheet()))));
      EXPECT_FALSE(fs::exists(campaign.sheet()));
    }
    {
      Campaign campaign;
      campaign.dutch = dutch;
      campaign.dir.write("Campagne12/stickers_campagne12.pdf", "the sheet of the run before");
      campaign.run([&](KovaDuvivedorWorker& worker) {
        const auto* texts = &campaign.texts();
        worker.stickerSheet = [&, texts](SpreadsheetProvider& data, StickerItemsProvider& items,
                                         PageLayoutProvider& layout) {
          SheetLosingItsFinishedFile builder(data, items, layout, texts);
          builder.finalFile = campaign.sheet();
          return builder.build();
        };
      });
      const auto log = campaign.log();
      EXPECT_THAT(
          log, testing::Contains("error: " + campaign.texts().stickerSheetFailed() +
                                 campaign.texts().finishedFileMissing(campaign.sheet().string())));
      EXPECT_THAT(log, testing::Not(testing::Contains(campaign.announced(campaign.sheet()))));
      EXPECT_EQ(kvtest::readFile(campaign.sheet()), "the sheet of the run before");
    }
  }
}

}  // namespace
