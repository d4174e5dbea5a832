// Starts the real bundle on the test's X display and photographs the screen once the work page
// has replaced the splash page.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

TEST(Bundle, ShowsTheWorkPage) {
  const char* bundleDir = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundleDir, nullptr);
  const std::filesystem::path program = std::filesystem::path(bundleDir) / "kovaslip";
  ASSERT_TRUE(std::filesystem::exists(program));
  const std::filesystem::path shot =
      std::filesystem::path(bundleDir).parent_path() / "kovaslip_e2e.png";
  std::filesystem::remove(shot);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The splash page stays one second; the work page follows. The app bar across the top is drawn
  // in the theme's colour, not the bare black screen: wait for it, generously on a loaded machine.
  int sum = 0;
  bool captured = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (sum <= 60 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (std::system(("import -window root " + shot.string() + " 2>/dev/null").c_str()) != 0)
      continue;
    GdkPixbuf* image = gdk_pixbuf_new_from_file(shot.c_str(), nullptr);
    if (image == nullptr) continue;
    captured = true;
    const guchar* p = gdk_pixbuf_get_pixels(image) + 20 * gdk_pixbuf_get_rowstride(image) +
                      600 * gdk_pixbuf_get_n_channels(image);
    sum = p[0] + p[1] + p[2];
    g_object_unref(image);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(captured) << "no capture of the screen";
  EXPECT_GT(sum, 60) << "app bar pixel is dark";
}
