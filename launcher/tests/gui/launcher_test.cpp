// The program started as a user starts it, under the test's X server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_bundle.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using launchertest::ChildProcess;
using launchertest::TestBundle;

namespace {

// An upper limit only: the waits that use it poll and return as soon as their condition holds.
constexpr auto kStartTimeout = 30s;

// The probe library prints what it sees and closes the window itself, so the process ends on its
// own and its whole output can be read afterwards.
TEST(Launcher, HandsTheEntryArgumentsOverAndShowsTheWindowOnlyAtTheFirstFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* seen;
  };
  const Case cases[] = {
      {"no arguments: an empty list, not the program name", {}, "args []"},
      {"a and b: exactly these, in order", {"a", "b"}, "args [\"a\",\"b\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh bundle for each case, since the application library can be linked into a bundle only
    // once.
    TestBundle bundle;
    bundle.useAppLibrary(KV_PROBE_APP);
    // The program path is argument zero, which the launcher drops. That is why the first case
    // expects an empty list although argv has one element.
    std::vector<std::string> argv{bundle.program().string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ChildProcess child(
        argv, {"KVPROBE_PNG=" + (launchertest::buildDir() / "launcher_probe.png").string()},
        bundle.dir() / "out", bundle.dir() / "err");
    std::optional<int> status = child.wait(kStartTimeout);
    ASSERT_TRUE(status) << "still running; output:\n" << child.out();
    EXPECT_EQ(*status, 0) << child.err();
    std::string out = child.out();
    EXPECT_NE(out.find(std::string(c.seen) + "\n"), std::string::npos) << out;
    // Hidden while the application builds and when the first frame is announced; mapped after,
    // at 1280 x 720, with the black background around the application's widgets.
    EXPECT_NE(out.find("entry mapped=0\n"), std::string::npos) << out;
    // The probe reports from an emission hook, which runs before the launcher's handler. The
    // window must still be unmapped at that moment.
    EXPECT_NE(out.find("first-frame mapped=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("mapped 1280x720 after-first-frame=1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("corner #000000\n"), std::string::npos) << out;
  }
}

// The shell starts the program twice in the background, with $0 as the program and $1 and $2 as
// the output files. It waits for both and exits with the sum of their statuses, so 0 and 1 give 1.
TEST(Launcher, TwoStartsRunAsTwoProcessesWithAWindowEach) {
  TestBundle bundle;
  bundle.useAppLibrary(KV_PROBE_APP);
  // Nothing has this name yet. Both probes keep their windows open until it appears, so the two
  // can be looked at side by side.
  fs::path release = bundle.dir() / "release";
  // Both on one session bus, where a unique application would hand the second start over.
  ChildProcess session({"/usr/bin/dbus-run-session", "--", "/bin/sh", "-c",
                        "\"$0\" >\"$1\" 2>&1 & a=$!; \"$0\" >\"$2\" 2>&1 & b=$!;"
                        " wait $a; ra=$?; wait $b; rb=$?; exit $((ra + rb))",
                        bundle.program().string(), (bundle.dir() / "first").string(),
                        (bundle.dir() / "second").string()},
                       {"KVPROBE_RELEASE=" + release.string()}, bundle.dir() / "out",
                       bundle.dir() / "err");

  // The shell creates an output file only when it starts that program, so the file may not be
  // there on the first rounds.
  auto mappedIn = [&](const char* name) {
    fs::path file = bundle.dir() / name;
    return fs::exists(file) && kvtest::readFile(file).find("mapped 1280x720") != std::string::npos;
  };
  auto end = std::chrono::steady_clock::now() + kStartTimeout;
  while (!(mappedIn("first") && mappedIn("second")) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(mappedIn("first") && mappedIn("second")) << session.err();

  std::vector<long> pids;
  // The size picks out the launcher's windows, and the process ids then show that they belong to
  // different processes.
  for (const auto& w : launchertest::mappedWindows())
    if (w.width == 1280 && w.height == 720) pids.push_back(w.pid);
  ASSERT_EQ(pids.size(), 2u);
  EXPECT_NE(pids[0], pids[1]);

  // The probes look for this file every 50 ms. Once it exists they close their windows, both waits
  // in the shell return and the session ends.
  bundle.dir().write("release", "");
  std::optional<int> status = session.wait(kStartTimeout);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 0) << kvtest::readFile(bundle.dir() / "first")
                        << kvtest::readFile(bundle.dir() / "second");
}

// Here the process stays open with its error on view, so the test waits for a window instead of an
// exit and ends the process itself.
TEST(Launcher, AnApplicationThatCannotStartLeavesAVisibleWindowWithTheError) {
  struct Case {
    const char* name;
    const char* library;  // "" for none, "junk" for a file that is no library, else the probe
    const char* mode;
    const char* error;  // on standard error
  };
  const Case cases[] = {
      {"library missing", "", "", "libkovaslip_app.so"},
      {"not a library", "junk", "", "libkovaslip_app.so"},
      {"another ABI version", "probe", "wrong-abi", "ABI version 2"},
      {"entry throws", "probe", "throw", "probe entry failed on purpose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBundle bundle;
    // For a missing library neither branch runs, because TestBundle leaves the application library
    // out of its copy.
    if (std::string(c.library) == "junk")
      bundle.writeAppLibrary("not a shared library");
    else if (std::string(c.library) == "probe")
      bundle.useAppLibrary(KV_PROBE_APP);
    ChildProcess child({bundle.program().string()}, {std::string("KVPROBE_MODE=") + c.mode},
                       bundle.dir() / "out", bundle.dir() / "err");
    std::optional<launchertest::MappedWindow> window =
        launchertest::waitForWindow(child.pid(), kStartTimeout);
    ASSERT_TRUE(window) << child.err();
    EXPECT_EQ(window->width, 1280);
    EXPECT_EQ(window->height, 720);
    // The error text is drawn, light on the dark view.
    auto end = std::chrono::steady_clock::now() + 10s;
    // A window can be mapped before its text is drawn, so the pixels are counted again for up to
    // 10 seconds. If a new look finds no window, the last result stays.
    while (window->brightPixels == 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      if (auto again = launchertest::waitForWindow(child.pid(), 1s)) window = again;
    }
    EXPECT_GT(window->brightPixels, 0);
    EXPECT_NE(child.err().find(c.error), std::string::npos) << child.err();
    child.terminate();
    // Only the end itself is checked, not the status: a process that dies from SIGTERM reports 128
    // + 15 = 143.
    EXPECT_TRUE(child.wait(kStartTimeout));
  }
}

// Runs the built bundle in place, with its own application library instead of the probe.
TEST(Launcher, TheBundleStartsItsApplicationInA1280x720Window) {
  fs::path shot = launchertest::buildDir() / "kovaslip_window.png";
  // Without this, a picture from an earlier run could satisfy the size check below.
  fs::remove(shot);
  kvtest::TempDir logs("kvrun");
  ChildProcess child({(launchertest::bundleDir() / "kovaslip").string()}, {}, logs / "out",
                     logs / "err");
  std::optional<launchertest::MappedWindow> window =
      launchertest::waitForWindow(child.pid(), kStartTimeout);
  ASSERT_TRUE(window) << child.err();
  EXPECT_EQ(window->width, 1280);
  EXPECT_EQ(window->height, 720);
  std::this_thread::sleep_for(500ms);  // let it draw before the picture is taken

  // A picture for a person to look at, kept in the build folder.
  std::string command =
      "import -window " + std::to_string(window->xid) + " '" + shot.string() + "'";
  // The import tool of ImageMagick takes the picture by X window id. A status other than 0 means
  // that there is no picture to check.
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto size = launchertest::pngSize(shot);
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, std::make_pair(1280, 720));
  EXPECT_EQ(child.err().find("could not start"), std::string::npos) << child.err();
  child.terminate();
  EXPECT_TRUE(child.wait(kStartTimeout));
}

}  // namespace
