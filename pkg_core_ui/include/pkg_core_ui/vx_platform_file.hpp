#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/async/stream.hpp"

using VXByteChunk = std::vector<std::uint8_t>;

// One picked file. Its read stream opens the file only when it is listened to, so picking holds
// no descriptor. Equal when path, name and size are equal and both hold the very same stream.
struct VXPlatformFile {
  std::string path;
  std::string name;
  std::optional<std::vector<std::uint8_t>> bytes;  // never filled by the picker
  std::shared_ptr<const vx::Stream<VXByteChunk>> readStream;
  std::int64_t size = 0;

  bool operator==(const VXPlatformFile& other) const {
    return path == other.path && name == other.name && readStream == other.readStream &&
           size == other.size;
  }
  std::size_t hashCode() const;
  // "VXPlatformFile(path: …, name: …, bytes: …, readStream: …, size: …)"
  std::string toString() const;

  // A single-subscription stream of the file's content in chunks, read in microtasks while the
  // listener is not paused; the file is opened at listen and closed at the end or on cancel.
  static std::shared_ptr<const vx::Stream<VXByteChunk>> openRead(const std::string& path);
};
