// The program as a user meets it: the bundle started with a fresh home folder, the three inputs
// chosen through the form (the desktop's chooser answered by the file chooser's test seam), Start
// pressed with the pointer, the outputs checked with qpdf and poppler; then a second start that
// restores the form from its state file.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kvtest/libreoffice.hpp"
#include "kvtest/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kTitle = "KOVA - pakbonnen";

// Standard output of a shell command and its exit status.
struct Output {
  int status = -1;
  std::string text;
};

Output shell(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A run's log file once it is complete: its ready line is in it.
bool logComplete(const fs::path& file) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("Klaar (") != std::string::npos || text.find("Ready (") != std::string::npos;
}

bool waitFor(const std::function<bool()>& done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return done();
}

// Runs of blanks become one blank, so a name broken over lines is still found.
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// One picture of the screen.
class Shot {
 public:
  explicit Shot(const fs::path& file) {
    GError* error = nullptr;
    image_ = gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (error != nullptr) g_error_free(error);
  }
  ~Shot() {
    if (image_ != nullptr) g_object_unref(image_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  bool ok() const { return image_ != nullptr; }
  int width() const { return gdk_pixbuf_get_width(image_); }
  int height() const { return gdk_pixbuf_get_height(image_); }
  Rgb at(int x, int y) const {
    const guchar* p = gdk_pixbuf_get_pixels(image_) + y * gdk_pixbuf_get_rowstride(image_) +
                      x * gdk_pixbuf_get_n_channels(image_);
    return {p[0], p[1], p[2]};
  }
  // The centre of the pixels near `colour` in a region, or nothing.
  std::optional<std::pair<int, int>> find(const Rgb& colour, int x0, int y0, int x1, int y1,
                                          int tolerance = 24) const {
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x) {
        if (at(x, y).distance(colour) <= tolerance) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    }
    if (n < 20) return std::nullopt;
    return std::make_pair(static_cast<int>(sx / n), static_cast<int>(sy / n));
  }

 private:
  GdkPixbuf* image_ = nullptr;
};

// Where the form's controls are on screen, read from a picture of the window at (0, 0).
struct FormLayout {
  int barBottom = 0;
  // Centres of the three folder buttons, top to bottom.
  std::vector<std::pair<int, int>> folderButtons;
};

FormLayout readLayout(const Shot& shot, int windowWidth) {
  FormLayout layout;
  const Rgb bar = shot.at(windowWidth / 2, 4);
  int y = 4;
  while (y < shot.height() / 2 && shot.at(windowWidth / 2, y).distance(bar) < 30) ++y;
  layout.barBottom = y;
  // The folder buttons are the rightmost controls of the form's rows, 10 from the window's edge.
  const Rgb page = shot.at(windowWidth - 3, layout.barBottom + 5);
  int column = -1;
  for (int x = windowWidth - 4; x > windowWidth - 80 && column < 0; --x) {
    for (int yy = layout.barBottom + 5; yy < layout.barBottom + 260; ++yy) {
      if (shot.at(x, yy).distance(page) > 60) {
        column = x - 12;
        break;
      }
    }
  }
  if (column < 0) return layout;
  int start = -1;
  for (int yy = layout.barBottom + 5; yy < layout.barBottom + 300; ++yy) {
    const bool inButton = shot.at(column, yy).distance(page) > 60;
    if (inButton && start < 0) start = yy;
    if (!inButton && start >= 0) {
      if (yy - start >= 16) layout.folderButtons.push_back({column, (start + yy) / 2});
      start = -1;
    }
  }
  return layout;
}

class Bundle {
 public:
  Bundle(const fs::path& program, const fs::path& home, const fs::path& answers) {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_DATA_HOME");
      unsetenv("XDG_CONFIG_HOME");
      setenv("LANG", "en_US.UTF-8", 1);
      setenv("VX_FILE_CHOOSER_TEST_ANSWERS", answers.c_str(), 1);
      const std::string out = (home / "bundle.out").string();
      if (!freopen(out.c_str(), "a", stdout)) _exit(126);
      if (!freopen((home / "bundle.err").c_str(), "a", stderr)) _exit(126);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Bundle() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

struct FormRun : ::testing::Test {
  kvtest::TempDir dir{"kovaslip-e2e"};
  fs::path bundleDir;
  fs::path buildDir;
  fs::path home;
  fs::path answers;
  std::string windowId;

  void SetUp() override {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    ASSERT_NE(bundle, nullptr);
    bundleDir = bundle;
    buildDir = bundleDir.parent_path();
    home = dir / "home";
    fs::create_directories(home);
    answers = dir / "chooser-answers.txt";
  }

  void answer(const std::vector<fs::path>& paths) {
    std::ofstream out(answers, std::ios::trunc);
    for (const auto& p : paths) out << p.string() << "\n";
    fs::remove(fs::path(answers.string() + ".calls"));
  }
  int chooserCalls() {
    std::ifstream in(answers.string() + ".calls");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  fs::path shoot(const std::string& name) {
    const fs::path file = dir / name;
    shell("import -window root " + quoted(file) + " 2>/dev/null");
    return file;
  }

  // Clicks, then moves the pointer off the window, so no tooltip covers the next target.
  void click(int x, int y) {
    shell("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
          " click 1 mousemove --sync 1600 900 2>/dev/null");
  }

  // Waits for the window and for the work page's form; returns its layout.
  FormLayout waitForForm(Bundle& app) {
    FormLayout layout;
    const bool found = waitFor(
        [&] {
          auto out = shell(std::string("xdotool search --onlyvisible --name '^") + kTitle +
                           "$' 2>/dev/null");
          if (out.status != 0 || out.text.empty()) return false;
          windowId = out.text.substr(0, out.text.find('\n'));
          Shot shot(shoot("form.png"));
          if (!shot.ok()) return false;
          layout = readLayout(shot, 1280);
          return layout.folderButtons.size() == 3;
        },
        60);
    EXPECT_TRUE(app.running());
    EXPECT_TRUE(found) << "the work page's form did not show; see " << (dir / "form.png");
    return layout;
  }

  bool startEnabled(std::pair<int, int>* where = nullptr) {
    Shot shot(shoot("start.png"));
    if (!shot.ok()) return false;
    auto green = shot.find(Rgb{0x19, 0x87, 0x54}, 0, shot.height() / 2, 1280, 720, 12);
    if (green && where) *where = *green;
    return green.has_value();
  }
};

// Store names that trouble text handling: an apostrophe, an ampersand, a slash, accents.
const std::vector<std::pair<std::string, std::string>> kStores = {
    {"00012", "Caf\u00e9 \u2019t Hoekje & Zn"},
    {"00007", "Zuid/West (Noord)"},
    {"00031", "\u00d6lm\u00fchle Stra\u00dfe"},
};

TEST_F(FormRun, ChoosesTheInputsRunsAndRestoresTheForm) {
  // The campaign: two order exports, a distribution sheet made by LibreOffice, a route list.
  const fs::path root = dir / "Campagne12";
  const std::string header =
      "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
      "Info:\t12_2025, een\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
      "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  dir.write("Campagne12/week12/order1.xml", "");
  dir.write("Campagne12/week12/order1.tsv",
            header + "00012\t" + kStores[0].second + "\t\t\t\t05_0001\tdinsdag\t2\tend\n" +
                "00007\t" + kStores[1].second + "\t\t\t\t01_0000\tvrijdag\t1\tend\n");
  dir.write("Campagne12/week13/order2.xml", "");
  dir.write("Campagne12/week13/order2.tsv",
            header + "00031\t" + kStores[2].second + "\t\t\t\t02_0003\tmaandag\t4\tend\n");
  const fs::path sheets = dir / "sheets";
  fs::create_directories(sheets);
  const fs::path csv = dir.write("sheets/verdeling.csv",
                                 "x,poster,flyer\nx,A,B\n12-Hoekje,2,0\n31-Olmuhle,1,3\n");
  const fs::path verdeling = kvtest::convertWithLibreOffice(csv, "xlsx", sheets);
  const fs::path ritten = dir.write(
      "ritten.tsv", "Filiaalnummer\tFiliaalnaam\tRit\n7\tZuid/West (Noord)\tvrijdag\n"
                    "12\tHoekje\tdinsdag\n31\tOlmuhle\tmaandag\n");

  const fs::path program = bundleDir / "kovaslip";
  ASSERT_TRUE(fs::exists(program));
  answer({root, verdeling, ritten});
  {
    Bundle app(program, home, answers);
    FormLayout form = waitForForm(app);
    ASSERT_EQ(form.folderButtons.size(), 3u);
    // The window manager was asked for the title and the minimum size.
    auto geometry = shell("xdotool getwindowgeometry --shell " + windowId);
    EXPECT_NE(geometry.text.find("WIDTH=1280"), std::string::npos) << geometry.text;
    EXPECT_NE(geometry.text.find("HEIGHT=720"), std::string::npos) << geometry.text;
    EXPECT_FALSE(startEnabled()) << "nothing chosen yet";

    click(form.folderButtons[0].first, form.folderButtons[0].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(); }, 30))
        << "the project root makes the form valid";
    click(form.folderButtons[1].first, form.folderButtons[1].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 2 && !startEnabled(); }, 30))
        << "a distribution file without a sheet";
    // The sheet dropdown sits left of the row's red clear button; its menu opens right under it.
    std::optional<std::pair<int, int>> clear;
    ASSERT_TRUE(waitFor(
        [&] {
          Shot shot(shoot("sheet.png"));
          clear = shot.ok() ? shot.find(Rgb{0xED, 0x2E, 0x1C}, 0, form.folderButtons[1].second - 20,
                                        1280, form.folderButtons[1].second + 20)
                            : std::nullopt;
          return clear.has_value();
        },
        30));
    const int dropdownX = clear->first - 30 - 175;
    ASSERT_TRUE(waitFor(
        [&] {
          click(dropdownX, form.folderButtons[1].second);
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          click(dropdownX, form.folderButtons[1].second + 50);
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          return startEnabled();
        },
        30))
        << "choosing the sheet in the menu makes the form valid";
    click(form.folderButtons[2].first, form.folderButtons[2].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 3; }, 30));

    std::pair<int, int> start;
    ASSERT_TRUE(waitFor([&] { return startEnabled(&start); }, 30));
    click(start.first, start.second);
    const fs::path logFile = root / "duvivedor_campagne12.log";
    ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 180))
        << "the run did not end; see " << (home / "bundle.err");
    ASSERT_TRUE(waitFor([&] { return startEnabled(); }, 30)) << "the page is idle again";
    const fs::path shot = buildDir / "kovaslip_e2e_finished.png";
    fs::copy_file(shoot("finished.png"), shot, fs::copy_options::overwrite_existing);

    // Light mode: the page body around the log panel is light, not the bare black view.
    Shot finished(shot);
    ASSERT_TRUE(finished.ok());
    const Rgb body = finished.at(3, 400);
    EXPECT_GT(body.r + body.g + body.b, 600) << "page body " << body.r << "," << body.g << "," << body.b;

    // The log panel's lines, as the run wrote them beside the output.
    const std::string log = kvtest::readFile(logFile);
    const fs::path slip = root / "duvivedor_campagne12.pdf";
    const fs::path stickers = root / "stickers_campagne12.pdf";
    EXPECT_NE(log.find(slip.string()), std::string::npos) << log;
    EXPECT_NE(log.find(stickers.string()), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Fout"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(root / "duvivedor_campagne12.gui"));

    for (const fs::path& pdf : {slip, stickers}) {
      ASSERT_TRUE(fs::exists(pdf)) << pdf;
      auto check = shell("qpdf --check " + quoted(pdf) + " 2>&1");
      EXPECT_EQ(check.status, 0) << check.text;
    }
    const std::string slipText = squeezed(shell("pdftotext -enc UTF-8 " + quoted(slip) + " -").text);
    const std::string stickerText =
        squeezed(shell("pdftotext -enc UTF-8 " + quoted(stickers) + " -").text);
    for (const auto& [number, name] : kStores) {
      EXPECT_NE(slipText.find(name), std::string::npos) << name << " in\n" << slipText;
      EXPECT_NE(stickerText.find(std::to_string(std::stoi(number))), std::string::npos)
          << number << " in\n" << stickerText;
    }
    app.stop();
  }

  // A second start: the project root alone brings the rest back from the state file.
  fs::remove(root / "duvivedor_campagne12.log");
  answer({root});
  {
    Bundle app(program, home, answers);
    FormLayout form = waitForForm(app);
    ASSERT_EQ(form.folderButtons.size(), 3u);
    click(form.folderButtons[0].first, form.folderButtons[0].second);
    std::pair<int, int> start;
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(&start); }, 30));
    click(start.first, start.second);
    const fs::path logFile = root / "duvivedor_campagne12.log";
    ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 180));
    const std::string log = kvtest::readFile(logFile);
    EXPECT_NE(log.find(verdeling.string()), std::string::npos) << "distribution restored:\n" << log;
    EXPECT_NE(log.find(ritten.string()), std::string::npos) << "route list restored:\n" << log;
    EXPECT_EQ(chooserCalls(), 1) << "only the project root was chosen";
    app.stop();
  }
}

}  // namespace
