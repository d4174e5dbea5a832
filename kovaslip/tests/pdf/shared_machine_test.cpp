// Runs on a machine shared with other users: nothing planted in the temp folder or beside the
// campaign is written through, the user's permissions on the files stay, a killed run's leftovers
// go with the next run, and a PDF step that loses its data or its finished file says so instead of
// announcing a file it did not write.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/pdf_builder.hpp"
#include "kvtest/command_output.hpp"
#include "kvtest/temp_dir.hpp"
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

// Links another user could plant: at the names the temporary PDFs once had below the shared temp
// folder (the campaign's path mirrored there, and directly in it) and at the staging names.
TEST(SharedMachine, LinksPlantedForTheTemporaryPdfsAreNotWrittenThrough) {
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
  fs::create_symlink(victim, campaign.slip().string() + ".part");
  fs::create_symlink(victim, campaign.sheet().string() + ".part");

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
  EXPECT_EQ(
      entriesBelow(campaign.root()),
      (std::set<std::string>{"duvivedor_campagne12.pdf", "orders", "orders/a.tsv", "orders/a.xml",
                             "stickers_campagne12.pdf", "stickers_campagne12.tsv"}));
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
  fs::path part;
  vx::Future<void> onControllerEndDocument() override {
    fs::remove(part);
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
          builder.part = campaign.sheet().string() + ".part";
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
