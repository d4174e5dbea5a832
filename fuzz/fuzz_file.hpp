#pragma once
// The engine reads its inputs from files: each fuzz input is written to a file of this process,
// in a private folder made once (mkdtemp), so that no other user can plant a link at its name.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fuzzing {

inline const std::string& scratchFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kv-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }();
  return folder;
}

inline std::string scratchPath(const char* suffix) {
  return scratchFolder() + "/input" + suffix;
}

inline std::string writeScratch(const char* suffix, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath(suffix);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzing
