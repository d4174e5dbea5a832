#include "pkg_local_services/executable_lookup.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace ExecutableLookup {

namespace {

thread_local std::string tFixedFolders = kFixedFolders;

bool isExecutableEntry(const std::string& path) {
  struct stat st {};
  // stat follows links: a link counts when what it names is a file with an execute bit.
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace

std::optional<std::string> find(const std::string& name, const std::string& frontFolders,
                                const std::string& inheritedPath) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::set<std::string> seen;
  std::istringstream folders(frontFolders + ":" + inheritedPath);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry would mean the working folder; a lookup of installed tools skips it.
    if (folder.empty() || !seen.insert(folder).second) continue;
    if (folder.front() != '/') continue;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string candidate = (folder == "/" ? "" : folder) + "/" + name;
    if (isExecutableEntry(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string inheritedPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

std::optional<std::string> findPlain(const std::string& name) {
  return find(name, "", inheritedPath());
}

std::optional<std::string> findWidened(const std::string& name) {
  return find(name, fixedFolders(), inheritedPath());
}

const std::string& fixedFolders() { return tFixedFolders; }

void setFixedFoldersForTesting(const std::string& folders) { tFixedFolders = folders; }

}  // namespace ExecutableLookup
