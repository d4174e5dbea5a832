#pragma once
// The engine reads its inputs from files: each fuzz input is written to a file of this process.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace fuzzing {

inline std::string scratchPath(const char* suffix) {
  return "/tmp/kv-fuzz-" + std::to_string(::getpid()) + suffix;
}

inline std::string writeScratch(const char* suffix, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath(suffix);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzing
