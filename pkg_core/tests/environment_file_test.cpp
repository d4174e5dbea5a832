/*
 * Checks where the PUBLISH_TO setting comes from: a settings file in or above the working folder,
 * the process environment or the value set at build time. The fixture creates nested folders and
 * works in the deepest one; tests write files into the tree and read the setting back. The last
 * two tests cover how the package server address built on it is kept per thread.
 */
#include "pkg_core/environment_file.hpp"

#include <gtest/gtest.h>

#include <kv/build_config.hpp>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/package_server_url.hpp"
#include "pkg_core/vx_exception.hpp"
#include "scoped_environment.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kBuilt = kv::build::kPublishTo;
constexpr const char* kName = "settings_vx.env";

// A tree a/b/c with the working folder in c; files are placed by the tests.
class EnvironmentFile : public ::testing::Test {
 protected:
  EnvironmentFile() {
    fs::create_directories(tree_ / "a/b/c");
    // Held in an optional because the folder must exist before it can be entered. Being declared
    // after tree_, the guard is destroyed before the tree.
    workingDir_.emplace(tree_ / "a/b/c");
  }
  std::string read() { return stringFromEnvironment(kName); }

  kvtest::TempDir tree_;
  std::optional<coretest::ScopedWorkingDir> workingDir_;
  // Keeps a PUBLISH_TO from the surrounding environment out of the tests; a test that wants one
  // sets its own on top.
  coretest::ScopedEnv processValue_{"PUBLISH_TO", std::nullopt};
};

// The process variable is a fallback for a file that lacks the key; with no file at all it is
// ignored.
TEST_F(EnvironmentFile, WithoutAFileTheBuildValueServesEvenWithTheVariableSet) {
  coretest::ScopedEnv env("PUBLISH_TO", "https://from-process.example");
  EXPECT_EQ(read(), kBuilt);
}

TEST_F(EnvironmentFile, FileContents) {
  struct Case {
    const char* name;
    std::string content;
    std::optional<std::string> processValue;
    std::string expected;
  };
  const Case cases[] = {
      {"JSON text", R"({"PUBLISH_TO": "https://json.example"})", std::nullopt,
       "https://json.example"},
      {"JSON text kept as written", "  {\"PUBLISH_TO\": \"a  b\"}\n", std::nullopt, "a  b"},
      {"JSON number in written form", R"({"PUBLISH_TO": 5})", std::nullopt, "5"},
      {"JSON without the key takes the process value", R"({"OTHER": "x"})", "https://proc.example",
       "https://proc.example"},
      {"JSON without the key nor process value", R"({"OTHER": "x"})", std::nullopt, kBuilt},
      {"plain line", "PUBLISH_TO=https://line.example\n", std::nullopt, "https://line.example"},
      {"file beats process", "PUBLISH_TO=https://line.example", "https://proc.example",
       "https://line.example"},
      {"empty value falls back also over the process", "PUBLISH_TO=\n", "https://proc.example",
       kBuilt},
      {"export and double quotes", "export PUBLISH_TO=\"https://q.example\"\n", std::nullopt,
       "https://q.example"},
      {"comment after the value", "PUBLISH_TO=https://c.example # staging\n", std::nullopt,
       "https://c.example"},
      {"quoted line keeps its #", "PUBLISH_TO=\"https://h.example/#x\"", std::nullopt,
       "https://h.example/#x"},
      {"commented-out line", "# PUBLISH_TO=https://off.example\n", std::nullopt, kBuilt},
      {"later line wins", "PUBLISH_TO=one\nPUBLISH_TO=two\n", std::nullopt, "two"},
      {"variables from the file", "HOST=h.example\nPUBLISH_TO=https://${HOST}/$HOST", std::nullopt,
       "https://h.example/h.example"},
      {"single quotes keep the dollar", "HOST=h\nPUBLISH_TO='$HOST'", std::nullopt, "$HOST"},
      {"unknown variable is nothing", "PUBLISH_TO=https://$NO_SUCH_VARIABLE_HERE/x", std::nullopt,
       "https:///x"},
      {"windows line ends", "A=1\r\nPUBLISH_TO=https://crlf.example\r\n", std::nullopt,
       "https://crlf.example"},
      {"lines without = and empty keys are skipped", "junk\n=x\nPUBLISH_TO=ok", std::nullopt, "ok"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same check.
    SCOPED_TRACE(c.name);
    tree_.write("a/b/c/settings_vx.env", c.content);
    // Lasts for one row, so a process value does not leak into the next.
    coretest::ScopedEnv env("PUBLISH_TO", c.processValue);
    EXPECT_EQ(read(), c.expected);
  }
}

// The file does not define this name, so the expansion takes it from the process environment.
TEST_F(EnvironmentFile, ProcessVariablesFillInValues) {
  coretest::ScopedEnv env("KV_TEST_SERVER_HOST", "proc.example");
  tree_.write("a/b/c/settings_vx.env", "PUBLISH_TO=https://${KV_TEST_SERVER_HOST}");
  EXPECT_EQ(read(), "https://proc.example");
}

// The search climbs from a/b/c, so the file in b hides the one in a. Each read() searches again
// and sees files added since the last one.
TEST_F(EnvironmentFile, TheNearestFileAboveTheWorkingFolderIsUsed) {
  tree_.write("a/settings_vx.env", "PUBLISH_TO=from-a");
  EXPECT_EQ(read(), "from-a");
  tree_.write("a/b/settings_vx.env", "PUBLISH_TO=from-b");
  EXPECT_EQ(read(), "from-b");
  // The search passes over this folder and goes on upwards to b.
  fs::create_directory(tree_ / "a/b/c/settings_vx.env");
  EXPECT_EQ(read(), "from-b") << "a folder of that name is not the file";
}

// Broken content must throw and not fall back to the build value, which would hide the mistake.
TEST_F(EnvironmentFile, UnreadableContentFails) {
  tree_.write("a/b/c/settings_vx.env", "{\"PUBLISH_TO\": }");
  EXPECT_THROW(read(), vx::FormatException);
  // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the text cannot be
  // decoded.
  tree_.write("a/b/c/settings_vx.env", "PUBLISH_TO=\xC3\x28");
  EXPECT_THROW(read(), vx::FormatException);
}

TEST_F(EnvironmentFile, ThePackageServerAddressIsReadOncePerThread) {
  tree_.write("a/settings_vx.env", "PUBLISH_TO=first");
  std::string first, again, fresh;
  // Both calls share one thread, so the second returns the kept "first" although the file has
  // changed.
  coretest::inFreshThread([&] {
    first = kPackageServerUrl();
    tree_.write("a/settings_vx.env", "PUBLISH_TO=second");
    again = kPackageServerUrl();
  });
  // Another thread starts with nothing kept and reads the rewritten file.
  coretest::inFreshThread([&] { fresh = kPackageServerUrl(); });
  EXPECT_EQ(first, "first");
  EXPECT_EQ(again, "first");
  EXPECT_EQ(fresh, "second");
}

TEST_F(EnvironmentFile, AFailedReadIsNotKept) {
  tree_.write("a/settings_vx.env", "{broken}");
  std::string later;
  // A thread of its own ensures that no address kept by an earlier test is returned. The failed
  // call stores nothing, so the next one reads the mended file.
  coretest::inFreshThread([&] {
    EXPECT_THROW(kPackageServerUrl(), vx::FormatException);
    tree_.write("a/settings_vx.env", "PUBLISH_TO=mended");
    later = kPackageServerUrl();
  });
  EXPECT_EQ(later, "mended");
}

}  // namespace
