#include "pkg_core/file_extension.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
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

// A new hidden sibling of target, on target's file system so that the final rename is atomic.
// Opened like any new file (0666 less the umask), so the file that takes target's place gets
// the permissions a plain write would give it.
int createSibling(const fs::path& target, fs::path& sibling) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (int attempt = 0;; ++attempt) {
    const auto salt = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (counter++ * 2654435761u);
    sibling = folder / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                        std::to_string(salt % 1000000));
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt >= 100) throw FileAccessError("Cannot write", target, lastError());
  }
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

// Writes the sibling through `fill` (which gives the error of its own writes), makes it durable
// and renames it over target. Any failure removes the sibling and names target.
template <typename Fill>
void replaceThroughSibling(const fs::path& target, Fill fill) {
  fs::path sibling;
  const int fd = createSibling(target, sibling);
  std::error_code error = fill(fd);
  // The disk may report a full device or a failed write-back only here.
  if (!error && fsync(fd) != 0) error = lastError();
  if (close(fd) != 0 && !error) error = lastError();
  if (!error && rename(sibling.c_str(), target.c_str()) != 0) error = lastError();
  if (error) {
    unlink(sibling.c_str());
    throw FileAccessError("Cannot write", target, error);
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
                                 std::error_code code)
    : fs::filesystem_error(action, file, code), text_(action + " " + file.string() + ": " + code.message()) {}

void writeSyncSafe(const fs::path& f, std::string_view bytes) {
  replaceThroughSibling(f, [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

bool renameSyncSafe(const fs::path& f, const fs::path& newPath) {
  if (!existsAsFile(f)) return false;
  std::error_code error;
  fs::rename(f, newPath, error);
  if (!error) return true;
  if (error.value() != EXDEV) throw FileAccessError("Cannot write", newPath, error);
  detail::moveByCopy(f, newPath);
  return true;
}

bool deleteSyncIfExists(const fs::path& f) {
  if (!existsAsFile(f)) return false;
  fs::remove(f);
  return true;
}

}  // namespace FileExtension
