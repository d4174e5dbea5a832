/*
 * Runs a real GLib main loop to check that a schedule makes its one check after the delay and
 * reports the result only while it is alive. The three blocks share both counters, so each
 * expected total includes the earlier blocks.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>

#include "pkg_widgets/vx_package_version_schedule.hpp"

namespace {

void runLoopFor(int ms) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_timeout_add(
      ms,
      [](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
}

TEST(PackageVersionSchedule, RunsOnceAfterDelayAndShowsOnlyWhileAlive) {
  std::atomic<int> checks = 0;
  int shown = 0;
  const auto check = [&] {
    ++checks;
    return VXPackageVersionState{std::nullopt, std::nullopt, true};
  };
  {
    VXPackageVersionSchedule schedule(
        check, [&](const VXPackageVersionState& s) { shown += s.failed; },
        std::chrono::milliseconds(50));
    runLoopFor(300);
  }
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(shown, 1);

  // Removed before the delay: no request.
  {
    VXPackageVersionSchedule gone(
        check, [&](const VXPackageVersionState&) { ++shown; }, std::chrono::milliseconds(50));
  }
  runLoopFor(200);
  EXPECT_EQ(checks, 1);

  // Removed while checking: the check finishes, nothing is shown.
  std::atomic<bool> release = false;
  {
    VXPackageVersionSchedule slow(
        [&] {
          while (!release) g_usleep(1000);
          ++checks;
          return VXPackageVersionState{};
        },
        [&](const VXPackageVersionState&) { ++shown; }, std::chrono::milliseconds(10));
    runLoopFor(100);
  }
  release = true;
  runLoopFor(200);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(shown, 1);
}

}  // namespace
