#include "pkg_core/file_extension.hpp"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>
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
  fs::path folder = to.parent_path().empty() ? fs::path(".") : to.parent_path();
  // A hidden sibling on the target's file system: the final rename is then atomic.
  std::string pattern = (folder / ("." + to.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    throw fs::filesystem_error("cannot create a temporary file beside the target", to,
                               std::error_code(errno, std::generic_category()));
  }
  close(fd);
  fs::path temporary = pattern;
  try {
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
    fs::rename(temporary, to);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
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

bool renameSyncSafe(const fs::path& f, const fs::path& newPath) {
  if (!existsAsFile(f)) return false;
  std::error_code error;
  fs::rename(f, newPath, error);
  if (!error) return true;
  if (error.value() != EXDEV) throw fs::filesystem_error("renameSyncSafe", f, newPath, error);
  detail::moveByCopy(f, newPath);
  return true;
}

bool deleteSyncIfExists(const fs::path& f) {
  if (!existsAsFile(f)) return false;
  fs::remove(f);
  return true;
}

}  // namespace FileExtension
