// Starts the real bundle on the test's X display and photographs the screen once the work page
// has replaced the splash page.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(Bundle, ShowsTheWorkPage) {
  const char* bundleDir = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundleDir, nullptr);
  const std::filesystem::path program = std::filesystem::path(bundleDir) / "kovaslip";
  ASSERT_TRUE(std::filesystem::exists(program));
  const std::filesystem::path shot = std::filesystem::path(bundleDir).parent_path() / "kovaslip_e2e.png";
  std::filesystem::remove(shot);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The splash page stays one second; the work page follows.
  sleep(5);
  const int status = std::system(("import -window root " + shot.string()).c_str());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(status, 0);

  GError* error = nullptr;
  GdkPixbuf* image = gdk_pixbuf_new_from_file(shot.c_str(), &error);
  ASSERT_NE(image, nullptr) << (error ? error->message : "");
  // The app bar across the top is drawn in the theme's colour, not the bare black screen.
  const guchar* pixels = gdk_pixbuf_get_pixels(image);
  const int stride = gdk_pixbuf_get_rowstride(image);
  const int channels = gdk_pixbuf_get_n_channels(image);
  const guchar* p = pixels + 20 * stride + 600 * channels;
  EXPECT_GT(p[0] + p[1] + p[2], 60) << "app bar pixel is dark";
  g_object_unref(image);
}
