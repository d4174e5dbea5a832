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
#include <vector>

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

// The pieces of `text` between NUL bytes: one input standing for several parts or files.
inline std::vector<std::string> splitAtNul(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1) {
    parts.push_back(text.substr(start, nul - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace fuzzing
