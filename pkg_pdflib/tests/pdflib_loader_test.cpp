/*
 * Checks how the folder of native binaries is found and how the PDFlib library below it is opened,
 * closed and reported when absent. The tests lay out temporary folders, set the current folder and
 * PKG_PDFLIB, and then search in a fresh thread, because a found folder is cached per thread. That
 * order matters: a search made before the setup could leave an older answer behind. Libraries are
 * links to a recording fake, so the tests can compare log lines, version numbers and the calls
 * that arrive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pkg_pdflib/pdflib/native_library.hpp>

#include "pdflib.hpp"
#include "pdflib_test_support.hpp"
#include "plop.hpp"

using namespace pdflibtest;
using pdflib::Pdflib;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const char* kLinux = "data/assets/packages/pkg_pdflib";
const char* kMac = "Frameworks/App.framework/Resources/assets/packages/pkg_pdflib";

// Candidates relative to a current folder T/a/b (the macOS layout sits one level up).
TEST(PdflibLoaderTest, FindsTheFirstCandidateInBaseAndLayoutOrder) {
  // The expected folder is given relative to T, so a case does not depend on where the temporary
  // folder lies.
  struct Case {
    const char* name;
    std::vector<std::string> made;  // below T
    std::string expected;           // below T
  };
  const Case cases[] = {
      {"linux layout before macOS in one base",
       {std::string("a/b/") + kLinux, std::string("a/") + kMac},
       std::string("a/b/") + kLinux},
      {"macOS layout of the current folder", {std::string("a/") + kMac}, std::string("a/") + kMac},
      {"current folder before its parent",
       {std::string("a/b/") + kLinux, std::string("a/") + kLinux},
       std::string("a/b/") + kLinux},
      {"parent", {std::string("a/") + kLinux}, std::string("a/") + kLinux},
      {"grandparent", {kLinux}, kLinux},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::TempDir temp;
    // The folders are made before the search, and a case with two of them shows which one wins.
    for (const auto& dir : c.made) fs::create_directories(temp / dir);
    // This creates a/b even when the case made nothing there. Being declared after temp, it is
    // destroyed first, so the process has left the folder before it is removed.
    CurrentDir cwd(temp / "a/b");
    std::string found;
    inFreshThread([&] { found = Pdflib::findBinFolder(); });
    // Only the base is made canonical, since the current folder is reported with symbolic links
    // resolved and the temporary path may contain some.
    EXPECT_EQ(found, (fs::canonical(temp.path()) / c.expected).string());
  }
}

// Run inside a copy of this program (see below): prints what both searches find.
TEST(PdflibLoaderChild, PrintBinFolders) {
  // In an ordinary run the variable is unset and this test is skipped; the parent test below sets
  // it for the copy it starts.
  if (std::getenv("KV_LOADER_CHILD") == nullptr) GTEST_SKIP() << "only inside the copy";
  std::printf("pdflib=%s\nplop=%s\n", Pdflib::findBinFolder().c_str(),
              pdflib::Plop::findBinFolder().c_str());
}

// The executable's own folder comes first. A copy of this program in a temporary folder gives
// it a folder of its own, so the build folder is never touched.
TEST(PdflibLoaderTest, FolderBelowTheExecutableWinsOverTheCurrentFolderAndTheVariable) {
  kvtest::TempDir temp;
  fs::create_directories(temp / "bin" / kLinux);
  // A rival candidate below the current folder: without it, the test could not show that the
  // executable's folder is preferred.
  fs::create_directories(temp / "cwd" / kLinux);
  // On Linux /proc/self/exe leads to the running program, so the copy contains the child test
  // above.
  fs::copy_file("/proc/self/exe", temp / "bin/tests");
  fs::permissions(temp / "bin/tests", fs::perms::owner_exec, fs::perm_options::add);
  CurrentDir cwd(temp / "cwd");
  // The variable names an existing folder, so it would be a usable fallback if the search reached
  // it.
  EnvVar env("PKG_PDFLIB", temp.path().string());
  EnvVar child("KV_LOADER_CHILD", "1");
  const std::string command =
      (temp / "bin/tests").string() + " --gtest_filter=PdflibLoaderChild.* 2>&1";
  std::string output;
  // The child inherits the current folder and both variables, so they have to be set before this
  // line. If the pipe cannot be opened, output stays empty and both expectations fail.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Reads until fread returns 0, so the child's whole output is collected before the pipe is
    // closed.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    pclose(pipe);
  }
  const std::string expected = (fs::canonical(temp / "bin") / kLinux).string();
  EXPECT_THAT(output, HasSubstr("pdflib=" + expected + "\n"));
  EXPECT_THAT(output, HasSubstr("plop=" + expected + "\n"));
}

// Three steps in one thread: nothing found gives ".", a folder created afterwards is found, and
// its removal no longer changes the answer. The second thread starts without that cache and gets
// "." again.
TEST(PdflibLoaderTest, FoundFolderIsCachedPerThreadAndFallbackIsNot) {
  kvtest::TempDir temp;
  CurrentDir cwd(temp.path());
  EnvVar env("PKG_PDFLIB", std::nullopt);
  inFreshThread([&] {
    EXPECT_EQ(Pdflib::findBinFolder(), ".");
    fs::create_directories(temp / kLinux);
    const std::string found = Pdflib::findBinFolder();
    EXPECT_EQ(found, (fs::canonical(temp.path()) / kLinux).string()) << "fallback not cached";
    fs::remove_all(temp / "data");
    EXPECT_EQ(Pdflib::findBinFolder(), found) << "cached for the thread";
  });
  inFreshThread([&] { EXPECT_EQ(Pdflib::findBinFolder(), ".") << "another thread searches"; });
}

// Without any candidate folder, both libraries fall back on PKG_PDFLIB the same way.
TEST(PdflibLoaderTest, FallbackFollowsTheVariable) {
  kvtest::TempDir temp;
  fs::create_directories(temp / "pkg");
  CurrentDir cwd(temp.path());
  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::string expected;
  };
  // An unset variable gives ".", while one that is set but names no folder, the empty text
  // included, gives ../pkg_pdflib. Of trailing slashes just one is removed, so "pkg//" becomes
  // "pkg/".
  const Case cases[] = {
      {"unset", std::nullopt, "."},
      {"missing folder", (temp / "nothing").string(), "../pkg_pdflib"},
      {"empty", "", "../pkg_pdflib"},
      {"one trailing slash dropped", (temp / "pkg").string() + "/", (temp / "pkg").string()},
      {"only one slash dropped", (temp / "pkg").string() + "//", (temp / "pkg").string() + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case's value is undone before the next one is set.
    EnvVar env("PKG_PDFLIB", c.variable);
    inFreshThread([&] {
      EXPECT_EQ(Pdflib::findBinFolder(), c.expected);
      EXPECT_EQ(pdflib::Plop::findBinFolder(), c.expected);
    });
  }
}

TEST(PdflibLoaderTest, OpensTheLibraryOfTheVersionKeyBelowTheCurrentFolder) {
  kvtest::TempDir temp;
  addLibrary(temp.path(), pdflibPath("10_0_0"));
  CurrentDir cwd(temp.path());
  EnvVar env("PKG_PDFLIB", std::nullopt);
  inFreshThread([&] {
    // Starts before the library is opened, because the Loading line is logged during construction.
    LogCapture log;
    Pdflib lib;
    // With the variable unset the folder is ".", which stays visible in the logged path as
    // "/./bin/pdflib/linux/java_10_0_0/libpdflib_java.so" after the current folder.
    const std::string expected =
        "INFO Loading: " + (fs::current_path() / "." / pdflibPath("10_0_0")).string();
    EXPECT_THAT(log.linesOf("_Pdflib"), ElementsAre(expected + " (exists: true"));
    EXPECT_EQ(lib.versionKey, "10_0_0");
    EXPECT_EQ(std::string(lib.binding().tableName()), "pdflib_10_0_0");
    // Packs the three numbers into one: 10 * 10000 + 0 * 100 + 0 = 100000.
    EXPECT_EQ(lib.major * 10000 + lib.minor * 100 + lib.revision, 100000);
  });
}

TEST(PdflibLoaderTest, FallsBackToTheArmLibrary) {
  kvtest::TempDir temp;
  // Only the arm64 file exists, so the usual name is tried and logged first, and the second
  // attempt succeeds.
  addLibrary(temp.path(), pdflibPath("10_0_0", "libpdflib_java_arm64.so"));
  EnvVar env("PKG_PDFLIB", temp.path().string());
  inFreshThread([&] {
    LogCapture log;
    Pdflib lib;
    auto lines = log.linesOf("_Pdflib");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], testing::EndsWith("/libpdflib_java.so (exists: false"));
    EXPECT_THAT(lines[1], testing::EndsWith("/libpdflib_java_arm64.so (exists: true"));
    EXPECT_TRUE(lib.hasBinding());
    EXPECT_EQ(lib.major, 10);
  });
}

// Opening without a library does not throw; the error waits for the first call, which names the
// operation and both files tried. Until then the version numbers are 0.
TEST(PdflibLoaderTest, WithoutLibraryFirstCallNamesTheTriedFiles) {
  kvtest::TempDir temp;
  EnvVar env("PKG_PDFLIB", temp.path().string());
  inFreshThread([&] {
    LogCapture log;
    Pdflib lib;
    EXPECT_EQ(log.linesOf("_Pdflib").size(), 2u);
    EXPECT_FALSE(lib.hasBinding());
    EXPECT_EQ(lib.major + lib.minor + lib.revision, 0);
    try {
      lib.binding().PDF_new();
      FAIL();
    } catch (const pdflib::NoSuchOperationError& e) {
      EXPECT_THAT(e.what(), HasSubstr("PDF_new"));
      EXPECT_THAT(e.what(), HasSubstr(temp.path().string() + "/" + pdflibPath("10_0_0")));
      EXPECT_THAT(e.what(), HasSubstr("libpdflib_java_arm64.so"));
    }
    // Closing must also work when nothing was ever bound.
    lib.close();
    EXPECT_FALSE(lib.hasBinding());
  });
}

TEST(PdflibLoaderTest, VersionKeySelectsBindingAndNumbers) {
  struct Case {
    const char* key;
    const char* table;
    int major, minor, revision;
  };
  // A key without a table of its own, here 7_1_1, ends up with the table and the numbers of 9.0.2.
  const Case cases[] = {{"10_0_1", "pdflib_10_0_1", 10, 0, 1},
                        {"10_0_0", "pdflib_10_0_0", 10, 0, 0},
                        {"8_0_2", "pdflib_8_0_2", 8, 0, 2},
                        {"9_0_2", "pdflib_9_0_2", 9, 0, 2},
                        {"7_1_1", "pdflib_9_0_2", 9, 0, 2}};
  kvtest::TempDir temp;
  // Each key gets its own library folder, 7_1_1 included, so the cases differ in the binding
  // chosen and not in whether a file is found.
  for (const auto& c : cases) addLibrary(temp.path(), pdflibPath(c.key));
  EnvVar env("PKG_PDFLIB", temp.path().string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    inFreshThread([&] {
      Pdflib::setVersionKeyForTesting(c.key);
      Pdflib lib;
      EXPECT_EQ(std::string(lib.binding().tableName()), c.table);
      EXPECT_EQ(lib.major, c.major);
      EXPECT_EQ(lib.minor, c.minor);
      EXPECT_EQ(lib.revision, c.revision);
    });
  }
}

TEST(PdflibLoaderTest, CloseDropsTheBindingAndLeavesOtherOpeningsWorking) {
  kvtest::TempDir temp;
  addLibrary(temp.path(), pdflibPath("10_0_0"));
  EnvVar env("PKG_PDFLIB", temp.path().string());
  FakeLibrary fake;
  inFreshThread([&] {
    Pdflib first;
    Pdflib second;
    first.close();
    // Closing twice is allowed, and neither call may disturb the second opening.
    first.close();
    EXPECT_FALSE(first.hasBinding());
    EXPECT_THROW(first.binding().PDF_new(), pdflib::NoSuchOperationError);
    EXPECT_EQ(first.major, 10) << "numbers stay readable";
    second.binding().PDF_new();
  });
  // The call on the closed opening threw before reaching the library, so the one recorded call is
  // that of the second opening.
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_new()"));
}

}  // namespace
