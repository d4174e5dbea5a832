#pragma once

// The program as a user meets it, for the end-to-end tests: the bundle started with a fresh home
// folder and the desktop's chooser answered by the file chooser's test seam, pointer events
// through xdotool, the screen read from captures.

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
#include <utility>
#include <vector>

#include "kvtest/temp_dir.hpp"

namespace kve2e {

namespace fs = std::filesystem;

inline const char* const kTitle = "KOVA - pakbonnen";

// Standard output of a shell command and its exit status.
struct Output {
  int status = -1;
  std::string text;
};

inline Output shell(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

inline std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A run's log file once it is complete: its ready line is in it.
inline bool logComplete(const fs::path& file) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find("Klaar (") != std::string::npos || text.find("Ready (") != std::string::npos;
}

inline bool waitFor(const std::function<bool()>& done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return done();
}

// Runs of blanks become one blank, so a name broken over lines is still found.
inline std::string squeezed(const std::string& text) {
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
  int distance(const Rgb& o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
  }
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

inline FormLayout readLayout(const Shot& shot, int windowWidth) {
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

struct BundleTest : ::testing::Test {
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
        // The first start loads every library and font: slow on a loaded machine.
        180);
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

// The text that tesseract reads in a region of a capture. The region is enlarged and made grey,
// dark type on light ground, so that the window's small type reads well in both themes.
inline std::string readText(const fs::path& shot, int x, int y, int width, int height) {
  const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                           std::to_string(x) + "+" + std::to_string(y);
  const fs::path grey = shot.parent_path() / (shot.stem().string() + "-" + crop + ".png");
  shell("convert " + quoted(shot) + " -crop " + crop + " +repage -colorspace Gray -resize 300% " +
        quoted(grey) + " 2>/dev/null");
  const std::string mean =
      shell("convert " + quoted(grey) + " -format '%[fx:mean]' info: 2>/dev/null").text;
  if (!mean.empty() && std::atof(mean.c_str()) < 0.5) {
    shell("convert " + quoted(grey) + " -negate " + quoted(grey) + " 2>/dev/null");
  }
  return shell("tesseract " + quoted(grey) + " - 2>/dev/null").text;
}

}  // namespace kve2e
