/*
 * Checks path text handling and file replacement, the latter against real files in temporary
 * folders. The path tests compare strings. The replacement tests put new content over an existing
 * file and then look at content, mode, group and the folder's listing, so a temporary left behind
 * shows up as an extra entry. Failures that need a process limit or a killed writer happen in
 * forked children, and the parent judges them by a message or a wait status. Small helpers between
 * the tests read the disk or set up its state.
 */
#include "pkg_core/file_extension.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <vector>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_core/directory_extension.hpp"
#include "scoped_environment.hpp"

namespace fs = std::filesystem;

namespace {

// Turns an exception into its text so that a test can compare the whole message. Work that ends
// normally gives "no error", which makes an expected but absent failure readable in the
// comparison.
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
  // In the first row "." and the empty segment drop out and ".." takes "c" away, which leaves
  // /a/b/d. In "/a/../../b" the first ".." removes "a", the second finds nothing left to remove,
  // and the result is /b.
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
  // Declared after cwd, so it is destroyed first: the process leaves the temporary folder before
  // that folder's owner goes.
  coretest::ScopedWorkingDir workingDir(cwd / "u");
  // Read back from the system instead of built from cwd, because the working folder is reported
  // with symbolic links resolved and may differ from the path used to enter it.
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
  // Two segments here start with a dot, yet the path resolves to /p/x.xml, which has none.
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
  // The extension is what follows the last dot, so ".bashrc" has an empty stem and the extension
  // "bashrc"; std::filesystem would call the whole name the stem. A backslash separates folders
  // too, and a path that ends in a separator has no name at all.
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
  // A backslash anywhere decides for "\\", even beside a slash; a text with neither falls back to
  // "/".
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
  // The operator / of fs::path drops the left side when the right side is absolute, so the rows
  // with "/x/y" and "/x" hold withParent to a different rule. The results are computed while the
  // table is built, before any row's trace is set.
  const Case cases[] = {
      {"folder with trailing separator", FileExtension::withParent("r.pdf", "/tmp/"), "/tmp/r.pdf"},
      {"absolute file goes below the folder", FileExtension::withParent("/x/y", "/tmp"),
       "/tmp/x/y"},
      {"three separators become two", FileExtension::withParent("/x", "/tmp/"), "/tmp//x"},
      {"extension without dot", FileExtension::changeExtension("/p/report.xlsx", "pdf"),
       "/p/report.pdf"},
      {"extension with dot", FileExtension::changeExtension("/p/report.xlsx", ".pdf"),
       "/p/report.pdf"},
      {"only the last extension", FileExtension::changeExtension("/p/archive.tar.gz", "pdf"),
       "/p/archive.tar.pdf"},
      {"name without a dot", FileExtension::changeExtension("/p/README", "md"), "/p/README.md"},
      {"compound extension", FileExtension::changeExtension("/p/name.md", "tmp.pdf"),
       "/p/name.tmp.pdf"},
      {"bare name lands in '.'", FileExtension::changeExtension("report.xlsx", "pdf"),
       "./report.pdf"},
      {"file in the root", FileExtension::changeExtension("/report.xlsx", "pdf"), "/report.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as strings because fs::path compares element by element and would take "/tmp//x"
    // and "/tmp/x" for equal.
    EXPECT_EQ(c.actual.string(), c.expected);
  }
}

TEST(DirectoryExtension, NameAndChild) {
  EXPECT_EQ(DirectoryExtension::getName("/a/b"), "b");
  EXPECT_EQ(DirectoryExtension::getName("/a/b/"), "b");
  EXPECT_EQ(DirectoryExtension::getName("/"), "");
  EXPECT_EQ(DirectoryExtension::getName("b"), "b");
  // Joining adds a separator even after the trailing one, hence the double slash. Only
  // resolvedPath then lets ".." take "u" away and drops the slash at the end.
  fs::path brew = DirectoryExtension::withChild("/home/u/", "../linuxbrew/.linuxbrew/bin/");
  EXPECT_EQ(brew.string(), "/home/u//../linuxbrew/.linuxbrew/bin/") << "joined as it is";
  EXPECT_EQ(DirectoryExtension::resolvedPath(brew), "/home/linuxbrew/.linuxbrew/bin");
}

TEST(FileExtension, RenameSyncSafeReplacesTheTarget) {
  kvtest::TempDir dir;
  fs::path source = dir.write("a.pdf", "new");
  // Longer than the new content, so a rewrite in place that did not truncate would leave a visible
  // tail.
  fs::path target = dir.write("out/b.pdf", "old and longer");
  EXPECT_TRUE(FileExtension::renameSyncSafe(source, target));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(kvtest::readFile(target), "new");

  // A missing source is reported by the return value, whereas the missing target folder in the
  // next test throws.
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
  // Called directly, so that the copying path runs without a second file system, across which a
  // plain rename cannot work.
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
  EXPECT_THROW(FileExtension::detail::moveByCopy(source, from / "missing/b.pdf"),
               fs::filesystem_error);
  EXPECT_EQ(kvtest::readFile(source), "keep");
}

TEST(FileExtension, WriteSyncSafeReplacesTheFileWholeWithTheUsualPermissions) {
  kvtest::TempDir dir;
  // Serves as the yardstick for permissions: what a new file gets depends on the umask, so no
  // fixed mode could be expected here.
  const fs::path plain = dir.write("plain.txt", "x");
  const fs::path file = dir / "out/state.gui";
  // writeSyncSafe does not make the parent folder; without this line it would throw, as the test
  // of failed writes shows.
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
  // The size limit and the signal setting hold for a whole process, so they are set in a child,
  // where they cannot spill over into later tests.
  const auto child = kvtest::runInChild([&] {
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with EFBIG instead, whose text is "File too large".
    signal(SIGXFSZ, SIG_IGN);
    // Both contents are larger than these 8192 bytes: 10000 for the write and 20000 for the copy.
    // Each therefore fails part of the way through, as on a disk that fills up.
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string messages =
        errorOf([&] { FileExtension::writeSyncSafe(target, std::string(10000, 'w')); });
    messages += "\n" + errorOf([&] { FileExtension::detail::moveByCopy(source, target); });
    // Here the source is at fault, so the message must name it with "Cannot read" and not the
    // target.
    messages +=
        "\n" + errorOf([&] { FileExtension::detail::moveByCopy(other / "gone.pdf", target); });
    // The child has its own copy of memory, so the collected texts cannot come back through a
    // variable. They travel as the message of this exception, which the parent finds in
    // child.message.
    throw std::runtime_error(messages);
  });
  EXPECT_EQ(child.message, "Cannot write " + target.string() + ": File too large\n" +
                               "Cannot write " + target.string() + ": File too large\n" +
                               "Cannot read " + (other / "gone.pdf").string() +
                               ": No such file or directory");
  EXPECT_EQ(kvtest::readFile(target), "earlier");
  EXPECT_EQ(fs::file_size(source), 20000u) << "the source stays";
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no sibling stays";
}

// A set makes the comparison independent of the order in which the folder is listed, and a
// mismatch prints the stray or absent name.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. stat follows
// links, so for a link this is the mode of its target. If stat fails, the expectation is recorded
// and the zeroed struct gives 0.
mode_t modeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

gid_t groupOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return info.st_gid;
}

// A group other than the one new files get that this process may give a file: any as root, else
// one of its supplementary groups; nothing when there is none.
std::optional<gid_t> anotherGroupWeMayGive(const fs::path& probe) {
  // With size 0 getgroups only returns the count, which sizes the list for the second call. An
  // error, -1, is raised to 0 and leaves the list empty.
  std::vector<gid_t> candidates(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  candidates.resize(static_cast<std::size_t>(
      std::max(getgroups(static_cast<int>(candidates.size()), candidates.data()), 0)));
  // Tried last, after the process's own groups: giving away a group one is not in takes a
  // privilege such as root's, so for others this chown simply fails.
  candidates.push_back(4242);
  for (const gid_t group : candidates) {
    // Trying the chown is the test of whether it is allowed. The user id -1 leaves the owner
    // alone. On success the probe keeps the new group, so it must be a file whose group nobody
    // checks later.
    if (group != groupOf(probe) && chown(probe.c_str(), static_cast<uid_t>(-1), group) == 0)
      return group;
  }
  return std::nullopt;
}

// Every way of replacing a file keeps the replaced file's mode and group: a closed file stays
// closed over a rewrite.
TEST(FileExtension, EveryReplacementKeepsTheReplacedFilesModeAndGroup) {
  using Replace = std::function<void(const fs::path& file, const kvtest::TempDir& dir)>;
  struct Way {
    const char* name;
    Replace replace;
  };
  // The files to be moved by copy are made here, outside dir, so that the final listing of dir
  // shows only what the replacement itself left.
  kvtest::TempDir elsewhere;
  const Way ways[] = {
      {"writeSyncSafe",
       [](const fs::path& file, auto&) { FileExtension::writeSyncSafe(file, "new"); }},
      {"writeSyncSafe in pieces",
       [](const fs::path& file, auto&) {
         FileExtension::writeSyncSafe(file, [](const FileExtension::Put& put) {
           put("ne");
           put("w");
         });
       }},
      {"renameSyncSafe",
       [](const fs::path& file, const kvtest::TempDir& dir) {
         FileExtension::renameSyncSafe(dir.write(".made.pdf", "new"), file);
       }},
      {"moveByCopy",
       [&elsewhere](const fs::path& file, auto&) {
         FileExtension::detail::moveByCopy(elsewhere.write("made.pdf", "new"), file);
       }},
  };
  kvtest::TempDir dir;
  const std::optional<gid_t> group = anotherGroupWeMayGive(dir.write("probe", ""));
  for (const Way& way : ways) {
    // Modes narrower and wider than a new file usually gets. 0444 also shows that the old file
    // need not be writable, since replacing a name takes rights on the folder, not on the file.
    for (const mode_t mode : {0640, 0600, 0444, 0755}) {
      // The mode appears in decimal in the trace: 0640 reads as 416.
      SCOPED_TRACE(std::string(way.name) + " " + std::to_string(mode));
      const fs::path file = dir.write("data.pdf", "old");
      // Set explicitly after creation, because the umask would cut bits from a mode given at
      // creation.
      ASSERT_EQ(chmod(file.c_str(), mode), 0);
      if (group) {
        ASSERT_EQ(chown(file.c_str(), static_cast<uid_t>(-1), *group), 0);
      }
      way.replace(file, dir);
      EXPECT_EQ(kvtest::readFile(file), "new");
      EXPECT_EQ(modeOf(file), mode);
      if (group) {
        EXPECT_EQ(groupOf(file), *group);
      }
      // Every round starts from a new file; one left over with mode 0444 could not be opened for
      // writing by an ordinary user.
      fs::remove(file);
    }
  }
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"probe"}) << "no sibling stays";
  // Without a second group the test still passes, so the note keeps that from being read as proof
  // that the group is kept.
  if (!group) std::cout << "[ note ] no second group to give: the group was not checked\n";
}

// Whatever another user planted at the name, the write replaces it with a regular file of its own
// and never writes through it: a link's target keeps its content, a dangling link's target is
// not made, and a loop of links is replaced like any link.
TEST(FileExtension, EveryReplacementReplacesALinkAtTheNameAndLeavesItsTarget) {
  struct Case {
    const char* name;
    std::string linkText;  // relative to the link's folder unless absolute
    bool targetExists;
  };
  struct Way {
    const char* name;
    std::function<void(const fs::path& file, const kvtest::TempDir& dir)> replace;
  };
  kvtest::TempDir dir;
  fs::create_directories(dir / "kept");
  fs::create_directories(dir / "work");
  // Relative texts resolve from work, where the link lies. "chain" is a second link that the loop
  // creates for that row, and "state.gui" is the link's own name, so following it never reaches a
  // file.
  const Case cases[] = {
      {"absolute link", (dir / "kept/victim").string(), true},
      {"relative link", "../kept/victim", true},
      {"a link to a link", "chain", true},
      {"dangling link", "../kept/victim", false},
      {"a link to itself", "state.gui", false},
  };
  const Way ways[] = {
      {"writeSyncSafe",
       [](const fs::path& file, auto&) { FileExtension::writeSyncSafe(file, "new"); }},
      {"writeSyncSafe in pieces",
       [](const fs::path& file, auto&) {
         FileExtension::writeSyncSafe(file, [](const FileExtension::Put& put) { put("new"); });
       }},
      {"renameSyncSafe",
       [](const fs::path& file, const kvtest::TempDir& dir) {
         FileExtension::renameSyncSafe(dir.write("work/.made", "new"), file);
       }},
  };
  const fs::path victim = dir / "kept/victim";
  const fs::path link = dir / "work/state.gui";
  for (const Way& way : ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + c.name);
      // All rounds share these folders. Removing the victim first is what makes the dangling rows
      // dangle, since an earlier row may have created it.
      fs::remove(victim);
      if (c.targetExists) {
        dir.write("kept/victim", "not to be touched");
        // A mode no new file gets, whatever the umask.
        ASSERT_EQ(chmod(victim.c_str(), 0711), 0);
      }
      // By now a regular file from the round before, or absent in the first round. create_symlink
      // fails on a name that is taken, so it has to go; remove takes a link itself and not its
      // target.
      fs::remove(link);
      fs::remove(dir / "work/chain");
      fs::create_symlink(c.linkText, link);
      if (c.linkText == "chain") fs::create_symlink("../kept/victim", dir / "work/chain");

      way.replace(link, dir);

      // symlink_status does not follow links. Plain status would look through a surviving link and
      // report its target as a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
      EXPECT_EQ(kvtest::readFile(link), "new");
      EXPECT_NE(modeOf(link), 0711u) << "a link lends no permissions";
      if (c.targetExists) {
        EXPECT_EQ(kvtest::readFile(victim), "not to be touched");
        EXPECT_EQ(modeOf(victim), 0711u);
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "nothing made at the target";
      }
      auto left = namesIn(dir / "work");
      // This link belongs to the test's own setup and is not a leftover of the write.
      left.erase("chain");
      EXPECT_EQ(left, std::set<std::string>{"state.gui"}) << "no sibling stays";
    }
  }
}

// What the producer throws leaves the file as it was and no sibling behind; a write that fails
// while the content is handed over names the file.
TEST(FileExtension, WriteSyncSafeInPiecesFailsWholeAndNamesTheFile) {
  kvtest::TempDir dir;
  const fs::path file = dir.write("run.log", "the log of the run before");
  // The producer's own exception must arrive unchanged, without the "Cannot write" prefix that
  // failures of the system get.
  EXPECT_EQ(errorOf([&] {
              FileExtension::writeSyncSafe(file, [](const FileExtension::Put& put) {
                put("half a log");
                throw std::runtime_error("the producer gave up");
              });
            }),
            "the producer gave up");
  EXPECT_EQ(kvtest::readFile(file), "the log of the run before");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"run.log"});

  const auto child = kvtest::runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileExtension::writeSyncSafe(file, [](const FileExtension::Put& put) {
      // 100000 lines of 18 bytes make 1,800,000 bytes against a limit of 8192, so a writer with a
      // modest buffer still hits the limit while pieces are coming in.
      for (int i = 0; i < 100000; ++i) put("a line of the log\n");
    });
  });
  EXPECT_EQ(child.message, "Cannot write " + file.string() + ": File too large");
  EXPECT_EQ(kvtest::readFile(file), "the log of the run before");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"run.log"});
}

// What is moved into place is the file that was written, never a link planted in its stead.
TEST(FileExtension, RenameSyncSafeRefusesToMoveALink) {
  kvtest::TempDir dir;
  const fs::path elsewhere = dir.write("elsewhere.pdf", "not ours");
  const fs::path target = dir.write("slip.pdf", "earlier");
  const fs::path link = dir / "slip.pdf.part";
  fs::create_symlink(elsewhere, link);
  // The message names the target as the file that could not be written and the link as the reason.
  // Link, target and the file linked to must all stay as they were.
  EXPECT_EQ(errorOf([&] { FileExtension::renameSyncSafe(link, target); }),
            "Cannot write " + target.string() + ": " + link.string() + " is a symbolic link");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(kvtest::readFile(target), "earlier");
  EXPECT_EQ(kvtest::readFile(elsewhere), "not ours");
}

// A sibling of a run that was killed (-9) while writing: its writer is gone for good.
fs::path leftoverOfAKilledWriter(const fs::path& target) {
  // The name is a dot, the target's name, the writer's process id and a number, joined by dots.
  // For report.md and process 123 that is ".report.md.123.4711".
  const fs::path named = target.parent_path() / ("." + target.filename().string() + ".");
  const pid_t pid = fork();
  if (pid == 0) {
    // getpid here equals what fork returned to the parent, which is how the parent can rebuild the
    // same name at the end.
    const std::string sibling = named.string() + std::to_string(getpid()) + ".4711";
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // SIGKILL cannot be caught, so no cleanup runs and the half-written file stays.
    if (fd >= 0 && write(fd, "half", 4) == 4) raise(SIGKILL);
    // Reached only if the file could not be made or written. _exit keeps the child from running
    // the parent's exit handlers, and the parent's check of the signal then fails.
    _exit(1);
  }
  int status = 0;
  // Also reaps the child. Until then its process id would still exist as a zombie, and the writer
  // would not count as gone.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return named.string() + std::to_string(pid) + ".4711";
}

// Moves both times into the past; AT_SYMLINK_NOFOLLOW makes it age a link itself and not its
// target. A failed ASSERT leaves only this helper, so the calling test goes on.
void age(const fs::path& file, int seconds) {
  const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

TEST(FileExtension, StaleHiddenSiblingsOfOurWritesAreRemovedByTheNextWrite) {
  kvtest::TempDir dir;
  const fs::path target = dir / "report.md";
  const fs::path killed = leftoverOfAKilledWriter(target);
  age(killed, 120);
  // Its writer is just as dead, but the file is fresh: a dead writer alone is no reason for
  // removal.
  const fs::path killedJustNow = leftoverOfAKilledWriter(target);
  // Carries the id of the running test process, so 120 seconds of age must not make it stale.
  const std::string ours =
      "." + target.filename().string() + "." + std::to_string(getpid()) + ".99";
  dir.write(ours, "a write of this process, under way");
  age(dir / ours, 120);
  const std::string ancient = ".report.md.1.12";
  dir.write(ancient, "pid 1 runs, but a day is too long for any write");
  age(dir / ancient, 2 * 24 * 3600);
  const std::string otherName = ".other.md.1.12";
  dir.write(otherName, "another file's sibling");
  age(dir / otherName, 2 * 24 * 3600);
  const std::string notOurPattern = ".report.md.swp";
  dir.write(notOurPattern, "an editor's file");
  age(dir / notOurPattern, 2 * 24 * 3600);
  const std::string aLink = ".report.md.1.13";
  fs::create_symlink("report.md", dir / aLink);
  age(dir / aLink, 2 * 24 * 3600);

  FileExtension::writeSyncSafe(target, "report");

  // Of the seven planted names two are gone: the aged one of the killed writer and the two-day-old
  // one of process 1. The link stays although its name fits the pattern and it is old.
  EXPECT_EQ(namesIn(dir.path()),
            (std::set<std::string>{"report.md", killedJustNow.filename().string(), ours, otherName,
                                   notOurPattern, aLink}));

  // The name handed out for a file made elsewhere (a PDF) sweeps the same way.
  const fs::path slip = dir / "slip.pdf";
  const fs::path killedPdf = leftoverOfAKilledWriter(slip);
  age(killedPdf, 120);
  // Only a name is handed out and no file is made, as the check on fresh below shows; the sweep
  // happens during this call.
  const fs::path fresh = FileExtension::newHiddenSibling(slip);
  EXPECT_FALSE(fs::exists(killedPdf));
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(fresh.parent_path(), dir.path());
  // rfind with position 0 matches only at the start, so this is a prefix check. The part after the
  // process id is left open.
  EXPECT_EQ(fresh.filename().string().rfind(".slip.pdf." + std::to_string(getpid()) + ".", 0), 0u);
}

TEST(FileExtension, DeleteSyncIfExists) {
  kvtest::TempDir dir;
  fs::path file = dir.write("x.log", "x");
  EXPECT_TRUE(FileExtension::deleteSyncIfExists(file));
  EXPECT_FALSE(fs::exists(file));
  // A file that is already gone gives false and does not throw.
  EXPECT_FALSE(FileExtension::deleteSyncIfExists(file));
}

}  // namespace
