/*
 * Tests the folders of VXPaths and the user name of PlatformUtil, which both come from the
 * environment and are then kept for the life of the thread. Each test therefore sets the variables
 * first and asks from a fresh thread, where nothing has been resolved yet. The answers are copied
 * out of that thread and compared afterwards. Temporary folders stand in for the home and the
 * working folder, so real ones are not touched.
 */
#include "pkg_core/vx_paths.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/platform_util.hpp"
#include "scoped_environment.hpp"

namespace fs = std::filesystem;

namespace {

struct Resolved {
  fs::path tmp, home, documents, downloads, fonts, executable;
  std::vector<vx::LogRecord> records;
};

// Resolves the folders in a fresh thread (they are resolved once per thread) and keeps its records.
Resolved resolveInFreshThread() {
  Resolved r;
  coretest::inFreshThread([&] {
    // Levels belong to the thread, so this has to be set in here. ALL lets the CONFIG records of
    // the folder steps through.
    vx::Logger::root().setLevel(vx::LogLevel::ALL);
    // Subscribed before the first folder is asked for, or the records of resolving it would be
    // missed.
    auto subscription =
        vx::Logger::subscribe([&](const vx::LogRecord& rec) { r.records.push_back(rec); });
    // Asked in the order in which the test of the log messages expects them.
    r.tmp = VXPaths::tmp();
    r.home = VXPaths::home();
    r.documents = VXPaths::documents();
    r.downloads = VXPaths::downloads();
    r.fonts = VXPaths::fonts();
    r.executable = VXPaths::executable();
  });
  return r;
}

TEST(VXPaths, ResolvesHomeSubFoldersAndLogsEachStepAtConfig) {
  kvtest::TempDir home;
  // Downloads exists beforehand and the other two folders do not, so one run covers both using a
  // folder and creating it.
  fs::create_directory(home / "Downloads");
  kvtest::TempDir cwd;
  home.write("Downloads/kept.txt", "x");
  coretest::ScopedEnv env("HOME", home.path().string());
  coretest::ScopedWorkingDir workingDir(cwd.path());

  Resolved r = resolveInFreshThread();

  EXPECT_EQ(r.home, home.path());
  EXPECT_EQ(r.documents.string(), home.path().string() + "/Documents");
  EXPECT_EQ(r.downloads.string(), home.path().string() + "/Downloads");
  EXPECT_EQ(r.fonts.string(), home.path().string() + "/.fonts");
  for (const fs::path& folder : {r.documents, r.downloads, r.fonts}) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  }
  EXPECT_TRUE(fs::exists(home / "Downloads/kept.txt")) << "an existing folder is used as it is";
  EXPECT_EQ(r.tmp, fs::temp_directory_path());
  // On Linux this link points to the running program, here the test itself.
  EXPECT_EQ(r.executable, fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_TRUE(fs::is_empty(cwd.path())) << "nothing is created in the working folder";

  std::vector<std::string> messages;
  for (const auto& rec : r.records) {
    // With the level at ALL, other loggers of the thread could add records of their own; they do
    // not count here.
    if (rec.loggerName != "VXPaths") continue;
    EXPECT_EQ(rec.level, vx::LogLevel::CONFIG) << rec.message;
    messages.push_back(rec.message);
  }
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "tmp: " + r.tmp.string(), "home: " + home.path().string(),
                "documents: " + r.documents.string(), "downloads: " + r.downloads.string(),
                "fonts: " + r.fonts.string(), "executable: " + r.executable.string()}));
}

TEST(VXPaths, WithoutAUsableHomeTheWorkingFolderServes) {
  kvtest::TempDir cwd;
  // Two ways of having no usable home: the variable is not set, or it names a folder that does not
  // exist.
  const std::optional<std::string> homes[] = {std::nullopt, (cwd / "missing").string()};
  for (const auto& homeValue : homes) {
    SCOPED_TRACE(homeValue.value_or("HOME unset"));
    // In the second round this makes Documents missing again, while Downloads and .fonts remain
    // from the first. In the first round there is nothing to remove, which is no error.
    fs::remove_all(cwd / "Documents");
    coretest::ScopedEnv env("HOME", homeValue);
    coretest::ScopedWorkingDir workingDir(cwd.path());
    Resolved r = resolveInFreshThread();
    // The answers stay relative to the working folder, so the checks on disk below go through cwd
    // instead.
    EXPECT_EQ(r.home, ".");
    EXPECT_EQ(r.documents, "./Documents");
    EXPECT_TRUE(fs::is_directory(cwd / "Documents"));
    EXPECT_TRUE(fs::is_directory(cwd / "Downloads"));
    EXPECT_TRUE(fs::is_directory(cwd / ".fonts"));
  }
}

TEST(VXPaths, HomeWithTrailingSeparatorGivesADoubledOne) {
  kvtest::TempDir home;
  coretest::ScopedEnv env("HOME", home.path().string() + "/");
  Resolved r = resolveInFreshThread();
  // Compared as strings on purpose: fs::path treats repeated separators as one when comparing and
  // would not notice the doubled one.
  EXPECT_EQ(r.fonts.string(), home.path().string() + "//.fonts");
}

TEST(VXPaths, AFolderThatCannotBeMadeIsLoggedAndTheOthersStillAnswer) {
  kvtest::TempDir home;
  // A file of the same name blocks the folder whatever rights the test runs with.
  home.write("Documents", "a file where the folder should be");
  coretest::ScopedEnv env("HOME", home.path().string());
  Resolved r;
  ASSERT_NO_THROW(r = resolveInFreshThread());
  // The path is still answered, although no folder could be made there.
  EXPECT_EQ(r.documents.string(), home.path().string() + "/Documents");
  EXPECT_TRUE(fs::is_directory(home / "Downloads"));
  bool severe = false;
  for (const auto& rec : r.records) {
    severe |=
        rec.level == vx::LogLevel::SEVERE && rec.message.find("Documents") != std::string::npos;
  }
  EXPECT_TRUE(severe);
}

TEST(VXPaths, EachThreadResolvesItsOwnFoldersOnce) {
  kvtest::TempDir first;
  kvtest::TempDir second;
  fs::path seenFirst, seenAgain, seenSecond;
  {
    coretest::ScopedEnv env("HOME", first.path().string());
    coretest::inFreshThread([&] {
      // This first call fixes the answer for the thread. HOME then changes to another folder that
      // exists, so reading it again would show in seenAgain.
      seenFirst = VXPaths::home();
      ::setenv("HOME", second.path().c_str(), 1);
      seenAgain = VXPaths::home();
    });
  }
  {
    coretest::ScopedEnv env("HOME", second.path().string());
    // A new thread has nothing kept from the earlier one and therefore sees the second folder.
    coretest::inFreshThread([&] { seenSecond = VXPaths::home(); });
  }
  EXPECT_EQ(seenFirst, first.path());
  EXPECT_EQ(seenAgain, first.path()) << "resolved once, never re-read";
  EXPECT_EQ(seenSecond, second.path());
}

TEST(PlatformUtil, UsernameLooksUpUserThenUsernameThenTheLiteralEntry) {
  struct Case {
    const char* name;
    // An absent value stands for a variable that is not set, which differs from an empty one: an
    // empty USER is still the answer.
    std::optional<std::string> user, username, percent;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"USER wins", "ann", "bob", "cid", "ann"},
      {"empty USER still counts", "", "bob", std::nullopt, ""},
      {"USERNAME next", std::nullopt, "bob", "cid", "bob"},
      {"literal %username% last", std::nullopt, std::nullopt, "cid", "cid"},
      {"none set", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three variables are controlled in every row, so those of the machine running the test
    // cannot decide the result.
    coretest::ScopedEnv user("USER", c.user);
    coretest::ScopedEnv username("USERNAME", c.username);
    coretest::ScopedEnv percent("%username%", c.percent);
    std::optional<std::string> first, later;
    coretest::inFreshThread([&] {
      first = PlatformUtil::username();
      ::setenv("USER", "changed", 1);
      // In the last row USER appears only after the first call, and the answer must still be
      // absent.
      later = PlatformUtil::username();
    });
    EXPECT_EQ(first, c.expected);
    EXPECT_EQ(later, c.expected) << "kept for the life of the thread, also when absent";
  }
}

}  // namespace
