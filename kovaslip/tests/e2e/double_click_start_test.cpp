// Start pressed as an impatient user does, in the bundle: a double-click (two real clicks 150 ms
// apart) and one more click while the run is busy give exactly one run: one ready line in the
// `.log` and one sticker sheet written.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle_session.hpp"
#include "kvtest/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace kve2e;

namespace {

// Counts the writes that land on one file name in a folder: a file renamed into place or closed
// after writing.
class WriteCounter {
 public:
  WriteCounter(const fs::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~WriteCounter() {
    if (fd_ >= 0) close(fd_);
  }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;

  bool ok() const { return fd_ >= 0; }
  int count() {
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0 && name_ == event->name) ++count_;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int count_ = 0;
};

// The lines of a `.log` (time, two blanks, message) whose message starts with one of `leads`.
int linesStartingWith(const std::string& log, const std::vector<std::string>& leads) {
  int n = 0;
  std::size_t from = 0;
  while (from < log.size()) {
    std::size_t end = log.find('\n', from);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(from, end - from);
    const std::size_t message = line.find("  ");
    for (const auto& lead : leads) {
      if (message != std::string::npos && line.compare(message + 2, lead.size(), lead) == 0) ++n;
    }
    from = end + 1;
  }
  return n;
}

struct DoubleClickStart : BundleTest {};

TEST_F(DoubleClickStart, ADoubleClickAndAClickWhileBusyGiveOneRun) {
  // A campaign big enough to keep the run busy for seconds on a fast machine: 150 exports of
  // 1,000 stores.
  const fs::path root = dir / "Dubbel";
  const std::string header =
      "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
      "Info:\t12_2025, een\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
      "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  for (int e = 0; e < 150; ++e) {
    std::string rows = header;
    for (int s = 1; s <= 1000; ++s) {
      char row[128];
      std::snprintf(row, sizeof row, "%05d\tFiliaal %d\t\t\t\t%02d_%04d\tdinsdag\t%d\tend\n", s, s,
                    s % 20, s, 1 + (s + e) % 4);
      rows += row;
    }
    const std::string name = "Dubbel/week" + std::to_string(e) + "/order" + std::to_string(e);
    dir.write(name + ".xml", "");
    dir.write(name + ".tsv", rows);
  }
  answer({root});
  // A log of an earlier run: the next run deletes it as it starts.
  dir.write("Dubbel/duvivedor_dubbel.log", "earlier\n");
  Bundle app(bundleDir / "kovaslip", home, answers);
  FormLayout form = waitForForm(app);
  ASSERT_EQ(form.folderButtons.size(), 3u);
  click(form.folderButtons[0].first, form.folderButtons[0].second);
  std::pair<int, int> start;
  ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(&start); }, 120));

  const fs::path logFile = root / "duvivedor_dubbel.log";
  WriteCounter stickerWrites(root, "stickers_dubbel.tsv");
  WriteCounter logWrites(root, "duvivedor_dubbel.log");
  ASSERT_TRUE(stickerWrites.ok() && logWrites.ok());
  const auto pressed = std::chrono::steady_clock::now();
  shell("xdotool mousemove --sync " + std::to_string(start.first) + " " +
        std::to_string(start.second) + " click --repeat 2 --delay 150 1");
  // The run has begun once the old log is gone; one more click where Start was. The run writes
  // its log at its very end: none written yet means the click came while it was busy.
  ASSERT_TRUE(waitFor([&] { return !fs::exists(logFile) || logWrites.count() > 0; }, 120));
  shell("xdotool click 1");
  ASSERT_EQ(logWrites.count(), 0) << "the run ended before the click while busy: make the "
                                     "campaign bigger";
  ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 600))
      << "the run did not end; see " << (home / "bundle.err");
  const auto ran = std::chrono::steady_clock::now() - pressed;
  ASSERT_TRUE(waitFor([&] { return startEnabled(); }, 120)) << "the page is idle again";
  shell("xdotool mousemove --sync 1600 900");

  // A second run would have queued behind the first on the one worker: give it as long as the
  // first took, and a little more, to show itself.
  const auto quiet = std::chrono::duration_cast<std::chrono::seconds>(ran).count() + 3;
  waitFor(
      [&] { return !logComplete(logFile) || stickerWrites.count() > 1 || logWrites.count() > 1; },
      static_cast<int>(quiet));
  ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 600));
  const std::string log = kvtest::readFile(logFile);
  EXPECT_EQ(linesStartingWith(log, {"Ready (", "Klaar ("}), 1)
      << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_EQ(linesStartingWith(log, {"Start"}), 1);
  EXPECT_EQ(stickerWrites.count(), 1) << "the sticker sheet was written more than once";
  EXPECT_EQ(logWrites.count(), 1) << "more than one run wrote its log";
  fs::copy_file(shoot("double-click.png"), buildDir / "kovaslip_e2e_double_click.png",
                fs::copy_options::overwrite_existing);
  EXPECT_TRUE(app.running());
  app.stop();
}

}  // namespace
