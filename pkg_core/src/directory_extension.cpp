/*
 * Forwards separator and path resolution to FileExtension, and adds name and child handling that
 * works on the path text alone.
 */
#include "pkg_core/directory_extension.hpp"

#include "pkg_core/file_extension.hpp"

namespace fs = std::filesystem;

namespace DirectoryExtension {

std::string pathSeparator() { return FileExtension::pathSeparator(); }

std::string resolvedPath(const fs::path& d) { return FileExtension::resolvedPath(d); }

fs::path resolvedDir(const fs::path& d) { return resolvedPath(d); }

std::string getName(const fs::path& d) {
  std::string separator = pathSeparator();
  std::string path = d.native();
  // One trailing separator is dropped first: with "/" as separator, "/a/b/" gives "b" and "/"
  // gives an empty name.
  if (path.ends_with(separator)) path.resize(path.size() - separator.size());
  size_t pos = path.rfind(separator);
  return pos == std::string::npos ? path : path.substr(pos + separator.size());
}

fs::path withChild(const fs::path& d, const std::string& c) {
  return d.native() + pathSeparator() + c;
}

}  // namespace DirectoryExtension
