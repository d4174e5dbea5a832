#pragma once

// Fixtures for starting the program as a separate process: a copy of the bundle in a temporary
// folder with an application library of the test's choice, a child process with its output in
// files, and a look at the X server for the windows a process maps.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"

namespace launchertest {

// The built bundle (KV_BUNDLE_DIR) and the folder that holds it.
std::filesystem::path bundleDir();
std::filesystem::path buildDir();

// A bundle in a temporary folder: a copy of the program (it finds its bundle through
// /proc/self/exe) and links to the engine and plug-in libraries.
class TestBundle {
 public:
  TestBundle();
  // lib/libkovaslip_app.so: a link to `library`, a file with `content`, or nothing at all.
  void useAppLibrary(const std::filesystem::path& library);
  void writeAppLibrary(const std::string& content);
  std::filesystem::path program() const { return dir_.path() / "kovaslip"; }
  const kvtest::TempDir& dir() const { return dir_; }

 private:
  kvtest::TempDir dir_;
};

// A child process whose standard output and error go to files. Killed when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               std::filesystem::path out, std::filesystem::path err);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status (128 + signal for a signalled end), or nothing when it is still running.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  void terminate();
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  std::filesystem::path out_, err_;
};

struct MappedWindow {
  unsigned long xid = 0;
  long pid = 0;
  int width = 0;
  int height = 0;
  long brightPixels = 0;  // near-white pixels: text on the dark view
};

// The viewable top-level windows on the test's X server, with the process that made each.
std::vector<MappedWindow> mappedWindows();
// Waits until `pid` has a viewable window.
std::optional<MappedWindow> waitForWindow(pid_t pid, std::chrono::milliseconds timeout);

// Width and height from a PNG file's header.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& png);

}  // namespace launchertest
