#pragma once
// The engine reads its inputs from files: each fuzz input is written to a file of this process,
// in a private folder made once (mkdtemp), so that no other user can plant a link at its name.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fuzzing {

// Removed again when the fuzzer exits.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    path = std::string(base && *base ? base : "/tmp") + "/kv-fuzz-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

inline std::string scratchPath(const char* suffix) { return scratchFolder() + "/input" + suffix; }

inline std::string writeScratch(const char* suffix, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath(suffix);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzing
