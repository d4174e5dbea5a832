#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct zip;

namespace vx {

// A ZIP archive read from bytes in memory. Entries are looked up by their exact path.
class ZipArchive {
 public:
  // The most bytes one entry may decompress to; larger entries are refused.
  static constexpr std::size_t kMaxEntryBytes = std::size_t{256} << 20;
  // The most bytes all reads of one archive together may unpack: entries that share their packed
  // data (or are read more than once) cannot make a small file unpack without end.
  static constexpr std::size_t kMaxArchiveBytes = std::size_t{512} << 20;

  // Throws SpreadsheetFormatError when the bytes are not a readable ZIP archive.
  explicit ZipArchive(std::string bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool hasEntry(const std::string& path) const;
  // The decompressed content of the entry, or nothing when there is no such entry. Throws
  // SpreadsheetLimitError past kMaxEntryBytes or kMaxArchiveBytes and SpreadsheetFormatError on
  // damaged data.
  std::optional<std::string> read(const std::string& path) const;

 private:
  std::string bytes_;
  zip* archive_ = nullptr;
  mutable std::size_t unpacked_ = 0;
};

}  // namespace vx
