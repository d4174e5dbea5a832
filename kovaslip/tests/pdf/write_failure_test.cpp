// A run whose disk fills up: the job says which file was not written and why, keeps the PDFs of
// the run before as they were and leaves no scratch file behind. The small disk is a tmpfs in a
// mount namespace of a forked child where the machine allows one; a file-size limit in the child
// (writes then fail with "File too large") runs on every machine.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/pdf_builder.hpp"
#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "run_on_new_thread.hpp"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

void writeTo(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::trunc);
  out << text;
}

// A tmpfs of `bytes` on `where`, seen only by this process. False when the machine lets it have
// neither a mount namespace of its own nor one inside a user namespace.
bool mountSmallDisk(const fs::path& where, std::size_t bytes) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeTo("/proc/self/setgroups", "deny");
    writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "size=" + std::to_string(bytes);
  return mount("kvtest", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills the file system of `folder` and then frees `free` bytes of it again.
void leaveFree(const fs::path& folder, std::size_t free) {
  const auto filler = folder / "filler";
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(1 << 16, 'x');
  std::size_t written = 0;
  while (true) {
    const ssize_t n = write(fd, block.data(), block.size());
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (ftruncate(fd, static_cast<off_t>(written > free ? written - free : 0)) != 0) _exit(3);
  close(fd);
}

// Every regular file below `folder`, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

struct Outcome {
  bool noTmpfs = false;
  std::vector<std::string> log;  // "exception: ", "error: ", "info: " and plain texts
  bool slipKept = false, sheetKept = false;
  std::set<std::string> campaignFiles, temporaryFiles;
};

// In a forked child: a first run on a disk with room, then a second one on the same disk, full
// but for half of the smaller PDF. The PDFs, scratch files and the job's messages of the second
// run are written to `report`.
void runOnAFullDisk(const fs::path& base, bool dutch, bool tmpfs) {
  const fs::path disk = base / "disk";
  const fs::path temporary = base / "tmp";
  fs::create_directories(disk);
  fs::create_directories(temporary);
  const bool onTmpfs = tmpfs && mountSmallDisk(disk, std::size_t{16} << 20);
  if (tmpfs && !onTmpfs) {
    std::ofstream(base / "report.txt") << "no tmpfs\n";
    return;
  }
  setenv("TMPDIR", temporary.c_str(), 1);

  const fs::path root = disk / "Campagne12";
  fs::create_directories(root / "orders");
  writeTo(root / "orders/a.xml", "");
  writeTo(root / "orders/a.tsv",
          "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
          "Info:\t12_2025, campagne\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
          "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n"
          "00001\tNoord\t\t\t\t01_0001\tvrijdag\t\tend\n"
          "00002\tZuid\t\t\t\t01_0002\tdinsdag\t\tend\n");
  const auto slip = root / "duvivedor_campagne12.pdf";
  const auto sheet = root / "stickers_campagne12.pdf";

  auto queue = std::make_shared<WorkerMessageQueue>();
  bool fillBeforeTheSheet = false;
  const auto run = [&] {
    const SimpleRunnerText& runner =
        dutch ? static_cast<const SimpleRunnerText&>(SimpleRunnerTextNl::instance())
              : SimpleRunnerTextEn::instance();
    WorkerParameters parameters(SendPort(queue), runner);
    KovaDuvivedorWorker worker(KovaDuvivedorWorkerParameters(
        parameters, root / "duvivedor_campagne12.md", root, std::nullopt, std::nullopt,
        std::nullopt,
        dutch ? static_cast<const KovaDuvivedorText&>(KovaDuvivedorTextNl::instance())
              : KovaDuvivedorTextEn::instance(),
        dutch ? static_cast<const KovaStackGeneratorText&>(KovaStackGeneratorTextNl::instance())
              : KovaStackGeneratorTextEn::instance()));
    worker.stickerSheet = [&](SpreadsheetProvider& data, StickerItemsProvider& items,
                              PageLayoutProvider& layout) {
      if (fillBeforeTheSheet) leaveFree(disk, 0);
      return PdfBuilder(data, items, layout, worker.parameters().duvivedorText).build();
    };
    runOnNewThread(worker, *queue);
  };
  run();
  queue->takeAll();
  const std::string slipBefore = kvtest::readFile(slip), sheetBefore = kvtest::readFile(sheet);

  // Room for the report's two scratch copies and the sticker data (a page of the disk each), not
  // for a copy of the packing slip; the sticker sheet finds the disk full to the last page.
  const std::size_t room = 12 << 10;
  fillBeforeTheSheet = onTmpfs;
  if (slipBefore.size() < room + (8 << 10)) {
    throw std::runtime_error(
        "the PDFs are too small to find the disk full: " + std::to_string(slipBefore.size()) +
        ", " + std::to_string(sheetBefore.size()));
  }
  if (onTmpfs) {
    leaveFree(disk, room);
  } else {
    // Every file the run writes, the temporary PDFs among them, ends at 4 kB: the scratch
    // copies of the report and the sticker data fit, neither PDF does.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4 << 10, 4 << 10};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  run();
  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &unlimited);

  std::ofstream report(base / "report.txt");
  report << "slip kept " << (kvtest::readFile(slip) == slipBefore) << "\n";
  report << "sheet kept " << (kvtest::readFile(sheet) == sheetBefore) << "\n";
  for (const auto& file : filesBelow(root)) report << "campaign " << file << "\n";
  for (const auto& file : filesBelow(temporary)) report << "temporary " << file << "\n";
  for (const auto& m : queue->takeAll()) {
    if (auto* e = std::get_if<ExceptionEvent>(&m))
      report << "log exception: " << e->message << "\n";
    if (auto* log = std::get_if<VXLogInfo>(&m)) {
      report << "log " << (log->severity() == ErrorSeverity::error ? "error: " : "info: ")
             << log->message() << "\n";
    }
  }
}

Outcome outcomeOf(const fs::path& base) {
  Outcome outcome;
  std::ifstream in(base / "report.txt");
  for (std::string line; std::getline(in, line);) {
    if (line == "no tmpfs") outcome.noTmpfs = true;
    if (line == "slip kept 1") outcome.slipKept = true;
    if (line == "sheet kept 1") outcome.sheetKept = true;
    if (line.rfind("campaign ", 0) == 0) outcome.campaignFiles.insert(line.substr(9));
    if (line.rfind("temporary ", 0) == 0) outcome.temporaryFiles.insert(line.substr(10));
    if (line.rfind("log ", 0) == 0) outcome.log.push_back(line.substr(4));
  }
  return outcome;
}

// The language of the run; a full tmpfs or, on any machine, a file-size limit.
class WriteFailure : public testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(WriteFailure, AFullDiskIsToldKeepsTheEarlierPdfsAndLeavesNoScratchFile) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
  const auto [dutch, tmpfs] = GetParam();
  kvtest::TempDir dir("kovaslip_full_disk");

  const auto child = kvtest::runInChild([&] { runOnAFullDisk(dir.path(), dutch, tmpfs); });
  ASSERT_EQ(child.message, "ok");
  ASSERT_FALSE(child.crashed);
  const Outcome outcome = outcomeOf(dir.path());
  if (outcome.noTmpfs)
    GTEST_SKIP() << "no mount namespace here; the file-size limit case stands in";
  for (const auto& line : outcome.log) std::cout << "  " << line << "\n";

  const std::string reason = dutch ? (tmpfs ? "de schijf is vol" : "het bestand is te groot")
                                   : (tmpfs ? "the disk is full" : "the file is too large");
  const std::string root = (dir / "disk/Campagne12").string();
  const std::string slipLead =
      dutch ? "De pakbon is niet geschreven: " : "The packing slip was not written: ";
  const std::string sheetLead =
      dutch ? "Het stickervel is niet geschreven: " : "The sticker sheet was not written: ";
  // Each failure names the file the user knows, not the hidden name it was written under.
  EXPECT_THAT(outcome.log, testing::Contains(testing::AllOf(
                               testing::StartsWith("exception: " + slipLead),
                               HasSubstr(root + "/duvivedor_campagne12.pdf"), HasSubstr(reason))));
  EXPECT_THAT(outcome.log, testing::Contains(testing::AllOf(
                               testing::StartsWith("error: " + sheetLead),
                               HasSubstr(root + "/stickers_campagne12.pdf"), HasSubstr(reason))));
  for (const auto& line : outcome.log) EXPECT_THAT(line, testing::Not(HasSubstr(root + "/.")));
  const std::string announced = dutch ? "info: Uitvoer bestand: " : "info: Output file: ";
  EXPECT_THAT(outcome.log,
              testing::Not(testing::Contains(announced + root + "/duvivedor_campagne12.pdf")));
  EXPECT_THAT(outcome.log,
              testing::Not(testing::Contains(announced + root + "/stickers_campagne12.pdf")));

  EXPECT_TRUE(outcome.slipKept);
  EXPECT_TRUE(outcome.sheetKept);
  EXPECT_EQ(outcome.campaignFiles,
            (std::set<std::string>{"duvivedor_campagne12.pdf", "orders/a.tsv", "orders/a.xml",
                                   "stickers_campagne12.pdf", "stickers_campagne12.tsv"}));
  EXPECT_EQ(outcome.temporaryFiles, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndDisks, WriteFailure,
                         testing::Combine(testing::Bool(), testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Dutch" : "English") +
                                  (std::get<1>(info.param) ? "FullTmpfs" : "FileSizeLimit");
                         });

}  // namespace
