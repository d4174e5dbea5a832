/*
 * Starts programs as child processes and observes them from outside, through their output files,
 * their exit status and the X server. A TestBundle gives a test its own folder to start the
 * program from, and a ChildProcess runs it there. The window functions then match X windows to
 * that child by the process id stored on the window. Waiting is done by polling against a steady
 * clock, so a hanging child or a window that never appears ends in an empty result.
 */
#include "test_bundle.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace launchertest {

fs::path bundleDir() {
  const char* dir = std::getenv("KV_BUNDLE_DIR");
  if (dir == nullptr) throw std::runtime_error("KV_BUNDLE_DIR is not set");
  return dir;
}

// With KV_BUNDLE_DIR set to /b/bundle this is /b. A trailing slash would give /b/bundle instead.
fs::path buildDir() { return bundleDir().parent_path(); }

TestBundle::TestBundle() : dir_("kvbundle") {
  // A real copy, because /proc/self/exe resolves links: a linked program would find the built
  // bundle and its library instead of this folder.
  fs::copy_file(bundleDir() / "kovaslip", program());
  fs::create_directory(dir_.path() / "lib");
  for (const auto& entry : fs::directory_iterator(bundleDir() / "lib")) {
    // Left out so that the name stays free for the library a test chooses.
    if (entry.path().filename() == "libkovaslip_app.so") continue;
    fs::create_symlink(entry.path(), dir_.path() / "lib" / entry.path().filename());
  }
}

void TestBundle::useAppLibrary(const fs::path& library) {
  // Throws if the name is already taken. The target should be an absolute path, since a relative
  // one would be resolved from the lib folder.
  fs::create_symlink(library, dir_.path() / "lib" / "libkovaslip_app.so");
}

void TestBundle::writeAppLibrary(const std::string& content) {
  dir_.write("lib/libkovaslip_app.so", content);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnv, fs::path out, fs::path err)
    : out_(std::move(out)), err_(std::move(err)) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // These arrays point into the strings of argv and env. They are filled only after env is
  // complete, because a growing vector would move its strings and leave the pointers dangling.
  std::vector<char*> cargv, cenv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened in the child as descriptors 1 and 2. The members are used because the
  // parameters have been moved from.
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Returns the error number directly instead of setting errno. The program is taken as a path,
  // with no search through PATH.
  int rc = posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

// A child that wait has already collected has pid_ -1 and is skipped, as its number may by now
// belong to another process. Otherwise waitpid follows the kill so that no zombie remains.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Checks every 20 ms without blocking. An exit with 3 gives 3, and an end by SIGKILL gives 128 + 9
// = 137.
std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Reached when an earlier call already collected the child; the status is handed out once and
  // not kept.
  return std::nullopt;
}

void ChildProcess::terminate() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

std::string ChildProcess::out() const { return kvtest::readFile(out_); }
std::string ChildProcess::err() const { return kvtest::readFile(err_); }

namespace {

// Gives 0 when the window does not carry the property.
long windowPid(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = 0;
  Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib delivers 32-bit property items as an array of long, even where long has 64 bits, so the
    // value is read as unsigned long.
    if (count == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// Looks at every second pixel in both directions, so a 1280 x 720 window gives at most 640 x 360 =
// 230400. A pixel counts when red, green and blue are each above 180, which leaves coloured areas
// out.
long brightPixels(Display* display, Window window, int width, int height) {
  XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  long bright = 0;
  for (int y = 0; y < height; y += 2) {
    for (int x = 0; x < width; x += 2) {
      unsigned long p = XGetPixel(image, x, y);
      if (((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180) ++bright;
    }
  }
  XDestroyImage(image);
  return bright;
}

}  // namespace

// Top-level here means a direct child of the root window. A window manager that reparents would
// put its own frames in that place.
std::vector<MappedWindow> mappedWindows() {
  std::vector<MappedWindow> found;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      // A window can vanish between the query and this call. Unmapped ones are skipped also
      // because XGetImage needs a viewable window.
      if (!XGetWindowAttributes(display, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      MappedWindow w;
      w.xid = children[i];
      w.pid = windowPid(display, children[i]);
      w.width = attributes.width;
      w.height = attributes.height;
      w.brightPixels = brightPixels(display, children[i], w.width, w.height);
      found.push_back(w);
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

std::optional<MappedWindow> waitForWindow(pid_t pid, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    for (const MappedWindow& w : mappedWindows())
      if (w.pid == pid) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

// A PNG file starts with an 8-byte signature, a 4-byte length and the 4-byte name IHDR, so the
// width lies at byte 16 and the height at 20, both big-endian. The bytes 00 00 05 00 give 5 * 256
// = 1280. A file shorter than 24 bytes gives nothing.
std::optional<std::pair<int, int>> pngSize(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return std::make_pair(be32(16), be32(20));
}

}  // namespace launchertest
