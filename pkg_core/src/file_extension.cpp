#include "pkg_core/file_extension.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <system_error>
#include <vector>

#include "pkg_core/vx_paths.hpp"

namespace fs = std::filesystem;

namespace FileExtension {

namespace {

constexpr char kSeparator = '/';

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path[0] == kSeparator) return path;
  std::error_code error;
  fs::path cwd = fs::current_path(error);
  // A working folder that no longer exists has no path; the root is the nearest sound answer.
  std::string base = error ? std::string(1, kSeparator) : cwd.string();
  return base + kSeparator + path;
}

// Like Linux: the parent of "a/b" is "a", of "/a" it is "/", of "a" it is ".".
std::string parentOf(std::string path) {
  while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
  size_t pos = path.rfind(kSeparator);
  if (pos == std::string::npos) return ".";
  std::string parent = path.substr(0, pos);
  while (!parent.empty() && parent.back() == kSeparator) parent.pop_back();
  return parent.empty() ? std::string(1, kSeparator) : parent;
}

bool existsAsFile(const fs::path& f) {
  std::error_code error;
  return fs::exists(f, error) && !fs::is_directory(f, error);
}

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

std::error_code errorOf(int code) { return std::error_code(code, std::generic_category()); }

// Our hidden siblings of a file are "." + its name + "." + pid + "." + digits.
std::string siblingPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

// The pid in a sibling's name, or 0 when the name is not one of ours.
pid_t pidOfSibling(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const std::size_t dot = rest.find('.');
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 18 &&
           text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) {
    return 0;
  }
  const long long pid = std::stoll(rest.substr(0, dot));
  return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// A sibling is stale once its writer is gone: its process no longer runs here and it has not
// changed for a minute (on a shared folder the writer may run on another machine), or it is a
// day old whatever its pid says (pids are reused).
constexpr std::time_t kStaleAfterExit = 60;
constexpr std::time_t kStaleAlways = 24 * 60 * 60;

// Removes the hidden siblings of target that a killed run of ours left behind: only regular
// files of this user whose name has our pattern. A folder that cannot be listed is left alone;
// the write that follows reports its own trouble.
void sweepStaleSiblings(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = siblingPrefix(target);
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  const std::time_t now = std::time(nullptr);
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return;
    const fs::path path = entries->path();
    const pid_t pid = pidOfSibling(path.filename().string(), prefix);
    if (pid == 0) continue;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
      continue;
    const std::time_t age = now - info.st_mtime;
    const bool writerGone = pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
    if ((writerGone && age > kStaleAfterExit) || age > kStaleAlways) unlink(path.c_str());
  }
}

// A number no one else can guess, so that nobody can plant a link at a sibling's name before
// it is made.
unsigned long long unpredictableNumber() {
  unsigned long long value = 0;
  if (getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
  // Without the kernel's source (a very old kernel): the library's, seeded per thread.
  thread_local std::mt19937_64 fallback{std::random_device{}()};
  return fallback();
}

fs::path siblingName(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // At most 18 digits, as pidOfSibling expects.
  return folder / (siblingPrefix(target) + std::to_string(getpid()) + "." +
                   std::to_string(unpredictableNumber() % 1000000000000000000ULL));
}

// A new hidden sibling of target, on target's file system so that the final rename is atomic.
// Opened like any new file (0666 less the umask); replaceThroughSibling then gives it the
// permissions of the file it replaces.
int createSibling(const fs::path& target, fs::path& sibling) {
  sweepStaleSiblings(target);
  for (int attempt = 0;; ++attempt) {
    sibling = siblingName(target);
    const int fd =
        open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt >= 100)
      throw FileAccessError("Cannot write", target, lastError());
  }
}

// Gives the new file the permissions of the regular file it replaces, and its group where we
// may: a 0640 or 0600 file stays as closed as it was. When the group cannot be kept, the group
// gets no more than others had, so nobody reads what they could not read before. A link or
// anything else at the name lends nothing: the new file keeps the usual permissions.
std::error_code keepPermissions(int fd, const fs::path& replaced) {
  struct stat old {};
  if (lstat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return {};
  mode_t mode = old.st_mode & 0777;
  struct stat made {};
  if (fstat(fd, &made) != 0) return lastError();
  if (made.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    mode = (mode & 0707) | ((mode & 07) << 3);
  }
  return fchmod(fd, mode) == 0 ? std::error_code() : lastError();
}

// Makes a rename in the folder of target durable. A folder we may not open for reading, or a
// file system that cannot sync folders, is left as it is: the file itself is complete.
std::error_code syncFolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  std::error_code error;
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = lastError();
  close(fd);
  return error;
}

// Every byte, or the system's reason why not.
std::error_code writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

// Writes a new hidden sibling of target through `fill` (which gives the error of its own writes
// or throws), makes it durable and renames it onto target: whatever stands at the name, a link
// included, is replaced, never written through. Any failure removes the sibling and names target.
template <typename Fill>
void replaceThroughSibling(const fs::path& target, Fill fill) {
  fs::path sibling;
  const int fd = createSibling(target, sibling);
  std::error_code error;
  try {
    error = keepPermissions(fd, target);
    if (!error) error = fill(fd);
  } catch (...) {
    close(fd);
    unlink(sibling.c_str());
    throw;
  }
  // The disk may report a full device or a failed write-back only here.
  if (!error && fsync(fd) != 0) error = lastError();
  if (close(fd) != 0 && !error) error = lastError();
  if (!error && rename(sibling.c_str(), target.c_str()) != 0) error = lastError();
  if (error) {
    unlink(sibling.c_str());
    throw FileAccessError("Cannot write", target, error);
  }
  if (const auto folderError = syncFolderOf(target)) {
    throw FileAccessError("Cannot write", target, folderError);
  }
}

}  // namespace

std::string pathSeparator() {
  VXPaths::ensureInitialized();
  return std::string(1, kSeparator);
}

std::string getPathSeparator(const fs::path& f) {
  const std::string& path = f.native();
  if (path.find('\\') != std::string::npos) return "\\";
  if (path.find('/') != std::string::npos) return "/";
  return pathSeparator();
}

namespace detail {

std::string normalizeAbsolute(const std::string& absolutePath) {
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= absolutePath.size()) {
    size_t end = absolutePath.find(kSeparator, start);
    if (end == std::string::npos) end = absolutePath.size();
    std::string segment = absolutePath.substr(start, end - start);
    if (segment == "..") {
      // Above the root there is nothing to climb to: the root stays.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& segment : segments) result += kSeparator + segment;
  return result.empty() ? std::string(1, kSeparator) : result;
}

void moveByCopy(const fs::path& from, const fs::path& to) {
  const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) throw FileAccessError("Cannot read", from, lastError());
  std::error_code readError;
  try {
    replaceThroughSibling(to, [&](int fd) -> std::error_code {
      std::vector<char> buffer(1 << 16);
      while (true) {
        const ssize_t got = read(source, buffer.data(), buffer.size());
        if (got < 0) {
          if (errno == EINTR) continue;
          readError = lastError();
          return readError;
        }
        if (got == 0) return {};
        if (auto error = writeAll(fd, buffer.data(), static_cast<std::size_t>(got))) return error;
      }
    });
  } catch (const FileAccessError&) {
    close(source);
    if (readError) throw FileAccessError("Cannot read", from, readError);
    throw;
  }
  close(source);
  fs::remove(from);
}

}  // namespace detail

std::string resolvedPath(const fs::path& f) {
  pathSeparator();
  return detail::normalizeAbsolute(absolutePath(f.native()));
}

bool isHidden(const fs::path& f) {
  std::string path = resolvedPath(f);
  return path.find("/.") != std::string::npos || path.find("/__MACOSX") != std::string::npos;
}

bool isNotHidden(const fs::path& f) { return !isHidden(f); }

std::string getName(const fs::path& f, GetNameOptions options) {
  const std::string& path = f.native();
  std::string separator = getPathSeparator(f);
  size_t pos = path.rfind(separator);
  std::string name = pos == std::string::npos ? path : path.substr(pos + separator.size());
  if (options.withExtension) return name;
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string getExtension(const fs::path& f) {
  std::string name = getName(f);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

fs::path withParent(const fs::path& f, const fs::path& d) {
  std::string separator = pathSeparator();
  std::string joined = d.native() + separator + f.native();
  std::string doubled = separator + separator;
  std::string result;
  for (size_t i = 0; i < joined.size();) {
    if (joined.compare(i, doubled.size(), doubled) == 0) {
      result += separator;
      i += doubled.size();
    } else {
      result += joined[i++];
    }
  }
  return result;
}

fs::path changeExtension(const fs::path& f, const std::string& e) {
  std::string name = getName(f);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  name += (!e.empty() && e[0] == '.') ? e : "." + e;
  return withParent(name, parentOf(f.native()));
}

FileAccessError::FileAccessError(const std::string& action, const fs::path& file,
                                 std::error_code code, const std::string& reason)
    : fs::filesystem_error(action, file, code),
      text_(action + " " + file.string() + ": " + (reason.empty() ? code.message() : reason)) {}

void writeSyncSafe(const fs::path& f, std::string_view bytes) {
  replaceThroughSibling(f, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

void writeSyncSafe(const fs::path& f, const std::function<void(const Put& put)>& produce) {
  replaceThroughSibling(f, [&](int fd) -> std::error_code {
    std::string buffer;
    const auto flush = [&] {
      const std::error_code error = writeAll(fd, buffer.data(), buffer.size());
      buffer.clear();
      if (error) throw FileAccessError("Cannot write", f, error);
    };
    produce([&](std::string_view piece) {
      buffer += piece;
      if (buffer.size() >= (1u << 16)) flush();
    });
    flush();
    return {};
  });
}

bool renameSyncSafe(const fs::path& f, const fs::path& newPath) {
  // Opened without following a link: a link in f's place is refused, never moved into place.
  const int fd = open(f.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT) return false;
    if (code == ELOOP) {
      throw FileAccessError("Cannot write", newPath, errorOf(code),
                            f.string() + " is a symbolic link");
    }
    throw FileAccessError("Cannot write", newPath, errorOf(code));
  }
  struct stat info {};
  std::error_code error;
  if (fstat(fd, &info) != 0) {
    error = lastError();
  } else if (!S_ISREG(info.st_mode)) {
    close(fd);
    if (S_ISDIR(info.st_mode)) return false;
    throw FileAccessError("Cannot write", newPath, errorOf(EINVAL),
                          f.string() + " is not a regular file");
  } else if (!(error = keepPermissions(fd, newPath)) && fsync(fd) != 0) {
    // The content is on disk before its name is: a crash leaves the old file or the whole new one.
    error = lastError();
  }
  close(fd);
  if (error) throw FileAccessError("Cannot write", newPath, error);
  // rename(2) replaces a link at newPath; it never follows one.
  if (rename(f.c_str(), newPath.c_str()) != 0) {
    if (errno != EXDEV) throw FileAccessError("Cannot write", newPath, lastError());
    detail::moveByCopy(f, newPath);
    return true;
  }
  if (const auto folderError = syncFolderOf(newPath)) {
    throw FileAccessError("Cannot write", newPath, folderError);
  }
  return true;
}

fs::path newHiddenSibling(const fs::path& f) {
  sweepStaleSiblings(f);
  return siblingName(f);
}

bool deleteSyncIfExists(const fs::path& f) {
  if (!existsAsFile(f)) return false;
  fs::remove(f);
  return true;
}

}  // namespace FileExtension
