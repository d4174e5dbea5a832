#include "pkg_core/file_extension.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_core/directory_extension.hpp"
#include "scoped_environment.hpp"

namespace fs = std::filesystem;

namespace {

std::string errorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(FileExtension, ResolvedPathNormalisesTextually) {
  struct Case {
    const char* name;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"dot, empty and parent segments", "/a/./b//c/../d", "/a/b/d"},
      {"trailing separator", "/a/b/", "/a/b"},
      {"root", "/", "/"},
      {"parent above the root stays at the root", "/../a", "/a"},
      {"two parents above the root", "/../../a", "/a"},
      {"climbing past the root", "/a/../../b", "/b"},
      {"a literal ',,' segment stays", "/a/,,/b", "/a/,,/b"},
      {"',,' at the start stays too", "/,,/..", "/"},
      {"dot-dot inside a name is a name", "/a/..b/c", "/a/..b/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExtension::resolvedPath(c.path), c.expected);
    EXPECT_EQ(DirectoryExtension::resolvedPath(c.path), c.expected);
  }
}

TEST(FileExtension, RelativePathsResolveUnderTheWorkingFolder) {
  kvtest::TempDir cwd;
  fs::create_directory(cwd / "u");
  coretest::ScopedWorkingDir workingDir(cwd / "u");
  std::string base = fs::current_path().string();
  EXPECT_EQ(FileExtension::resolvedPath("x/y"), base + "/x/y");
  EXPECT_EQ(FileExtension::resolvedPath("../x"), fs::path(base).parent_path().string() + "/x");
  EXPECT_EQ(DirectoryExtension::resolvedDir("."), fs::path(base));
}

TEST(FileExtension, HiddenMeansADotSegmentOrMacMetadata) {
  EXPECT_TRUE(FileExtension::isHidden("/home/u/.cache/x.xml"));
  EXPECT_TRUE(FileExtension::isHidden("/p/__MACOSX/x.xml"));
  EXPECT_TRUE(FileExtension::isHidden("/p/.DS_Store"));
  EXPECT_FALSE(FileExtension::isHidden("/p/x.xml"));
  EXPECT_FALSE(FileExtension::isHidden("/p/./q/../x.xml")) << "only the resolved path counts";
  EXPECT_TRUE(FileExtension::isNotHidden("/p/x.v2.xml"));
}

TEST(FileExtension, NamesAndExtensions) {
  struct Case {
    const char* path;
    const char* name;
    const char* stem;
    const char* extension;
  };
  const Case cases[] = {
      {"/p/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz"},
      {"/home/u/.bashrc", ".bashrc", "", "bashrc"},
      {"README", "README", "README", ""},
      {"/p/name.", "name.", "name", ""},
      {"C:\\dir\\file.txt", "file.txt", "file", "txt"},
      {"/p/dir/", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExtension::getName(c.path), c.name);
    EXPECT_EQ(FileExtension::getName(c.path, {.withExtension = false}), c.stem);
    EXPECT_EQ(FileExtension::getExtension(c.path), c.extension);
  }
  EXPECT_EQ(FileExtension::getPathSeparator("a\\b/c"), "\\");
  EXPECT_EQ(FileExtension::getPathSeparator("a/b"), "/");
  EXPECT_EQ(FileExtension::getPathSeparator("ab"), "/");
}

TEST(FileExtension, WithParentAndChangeExtension) {
  struct Case {
    const char* name;
    fs::path actual;
    const char* expected;
  };
  const Case cases[] = {
      {"folder with trailing separator", FileExtension::withParent("r.pdf", "/tmp/"), "/tmp/r.pdf"},
      {"absolute file goes below the folder", FileExtension::withParent("/x/y", "/tmp"), "/tmp/x/y"},
      {"three separators become two", FileExtension::withParent("/x", "/tmp/"), "/tmp//x"},
      {"extension without dot", FileExtension::changeExtension("/p/report.xlsx", "pdf"), "/p/report.pdf"},
      {"extension with dot", FileExtension::changeExtension("/p/report.xlsx", ".pdf"), "/p/report.pdf"},
      {"only the last extension", FileExtension::changeExtension("/p/archive.tar.gz", "pdf"), "/p/archive.tar.pdf"},
      {"name without a dot", FileExtension::changeExtension("/p/README", "md"), "/p/README.md"},
      {"compound extension", FileExtension::changeExtension("/p/name.md", "tmp.pdf"), "/p/name.tmp.pdf"},
      {"bare name lands in '.'", FileExtension::changeExtension("report.xlsx", "pdf"), "./report.pdf"},
      {"file in the root", FileExtension::changeExtension("/report.xlsx", "pdf"), "/report.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual.string(), c.expected);
  }
}

TEST(DirectoryExtension, NameAndChild) {
  EXPECT_EQ(DirectoryExtension::getName("/a/b"), "b");
  EXPECT_EQ(DirectoryExtension::getName("/a/b/"), "b");
  EXPECT_EQ(DirectoryExtension::getName("/"), "");
  EXPECT_EQ(DirectoryExtension::getName("b"), "b");
  fs::path brew = DirectoryExtension::withChild("/home/u/", "../linuxbrew/.linuxbrew/bin/");
  EXPECT_EQ(brew.string(), "/home/u//../linuxbrew/.linuxbrew/bin/") << "joined as it is";
  EXPECT_EQ(DirectoryExtension::resolvedPath(brew), "/home/linuxbrew/.linuxbrew/bin");
}

TEST(FileExtension, RenameSyncSafeReplacesTheTarget) {
  kvtest::TempDir dir;
  fs::path source = dir.write("a.pdf", "new");
  fs::path target = dir.write("out/b.pdf", "old and longer");
  EXPECT_TRUE(FileExtension::renameSyncSafe(source, target));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(kvtest::readFile(target), "new");

  EXPECT_FALSE(FileExtension::renameSyncSafe(dir / "missing.pdf", dir / "made.pdf"));
  EXPECT_FALSE(fs::exists(dir / "made.pdf")) << "a missing source creates nothing";
}

TEST(FileExtension, RenameSyncSafeFailureLeavesTheSource) {
  kvtest::TempDir dir;
  fs::path source = dir.write("a.pdf", "keep");
  EXPECT_THROW(FileExtension::renameSyncSafe(source, dir / "no/such/folder/b.pdf"),
               fs::filesystem_error);
  EXPECT_EQ(kvtest::readFile(source), "keep");
}

TEST(FileExtension, MoveByCopyReplacesTheTargetWholeAndLeavesNoTemporary) {
  kvtest::TempDir from;
  kvtest::TempDir to;
  fs::path source = from.write("a.pdf", "copied content");
  fs::path target = to.write("b.pdf", "an older and much longer file content");
  FileExtension::detail::moveByCopy(source, target);
  EXPECT_EQ(kvtest::readFile(target), "copied content");
  EXPECT_FALSE(fs::exists(source));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(to.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "the temporary sibling is gone";
}

TEST(FileExtension, MoveByCopyIntoAMissingFolderFailsAndKeepsTheSource) {
  kvtest::TempDir from;
  fs::path source = from.write("a.pdf", "keep");
  EXPECT_THROW(FileExtension::detail::moveByCopy(source, from / "missing/b.pdf"), fs::filesystem_error);
  EXPECT_EQ(kvtest::readFile(source), "keep");
}

TEST(FileExtension, WriteSyncSafeReplacesTheFileWholeWithTheUsualPermissions) {
  kvtest::TempDir dir;
  const fs::path plain = dir.write("plain.txt", "x");
  const fs::path file = dir / "out/state.gui";
  fs::create_directories(file.parent_path());
  FileExtension::writeSyncSafe(file, "first");
  FileExtension::writeSyncSafe(file, "second, longer");
  EXPECT_EQ(kvtest::readFile(file), "second, longer");
  EXPECT_EQ(fs::status(file).permissions(), fs::status(plain).permissions()) << "as a plain write";
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no sibling stays";
}

// A failed write or move names the file and the system's reason, keeps what was there and leaves
// no sibling. The file-size limit of a forked child stands in for a full disk.
TEST(FileExtension, FailedWritesNameTheFileAndTheReason) {
  kvtest::TempDir dir;
  const fs::path missing = dir / "missing/state.gui";
  EXPECT_EQ(errorOf([&] { FileExtension::writeSyncSafe(missing, "x"); }),
            "Cannot write " + missing.string() + ": No such file or directory");

  kvtest::TempDir other;
  const fs::path target = dir.write("kept/slip.pdf", "earlier");
  const fs::path source = other.write("slip.tmp.pdf", std::string(20000, 'p'));
  const auto child = kvtest::runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string messages = errorOf([&] { FileExtension::writeSyncSafe(target, std::string(10000, 'w')); });
    messages += "\n" + errorOf([&] { FileExtension::detail::moveByCopy(source, target); });
    messages += "\n" + errorOf([&] { FileExtension::detail::moveByCopy(other / "gone.pdf", target); });
    throw std::runtime_error(messages);
  });
  EXPECT_EQ(child.message, "Cannot write " + target.string() + ": File too large\n" +
                               "Cannot write " + target.string() + ": File too large\n" +
                               "Cannot read " + (other / "gone.pdf").string() + ": No such file or directory");
  EXPECT_EQ(kvtest::readFile(target), "earlier");
  EXPECT_EQ(fs::file_size(source), 20000u) << "the source stays";
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no sibling stays";
}

TEST(FileExtension, DeleteSyncIfExists) {
  kvtest::TempDir dir;
  fs::path file = dir.write("x.log", "x");
  EXPECT_TRUE(FileExtension::deleteSyncIfExists(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(FileExtension::deleteSyncIfExists(file));
}

}  // namespace
