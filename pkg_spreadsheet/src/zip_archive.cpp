#include "zip_archive.hpp"

#include <sys/mman.h>
#include <zip.h>

#include <cstdint>
#include <memory>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Room for `size` bytes, filled with zeros. A large entry (a worksheet of tens of megabytes) is
// asked to sit on huge pages: touching it page by page costs one fault per 4 KiB, a large share
// of the read on a virtual machine.
std::string zeroedBuffer(std::size_t size) {
  std::string buffer;
  if (size >= 4 * kHugePage) {
    buffer.reserve(size);
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t from = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = (begin + size) & ~(kHugePage - 1);
    // Only advice: where the system has no huge pages the buffer is as before.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  buffer.resize(size);
  return buffer;
}

}  // namespace

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes)) {
  // libzip takes an empty buffer for an empty archive; an empty file is no archive at all.
  if (bytes_.empty()) throw SpreadsheetFormatError("Not a readable ZIP archive: no bytes");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) zip_source_free(source);
  }
  if (!archive_) {
    std::string message = std::string("Not a readable ZIP archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    throw SpreadsheetFormatError(message);
  }
  zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
  if (archive_) zip_discard(archive_);
}

bool ZipArchive::hasEntry(const std::string& path) const {
  return zip_name_locate(archive_, path.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::optional<std::string> ZipArchive::read(const std::string& path) const {
  const zip_int64_t index = zip_name_locate(archive_, path.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw SpreadsheetFormatError("Cannot read the size of ZIP entry '" + path + "'");
  }
  if (stat.size > kMaxEntryBytes) {
    throw SpreadsheetLimitError("ZIP entry '" + path + "' unpacks to " + std::to_string(stat.size) +
                                " bytes, more than the limit of " + std::to_string(kMaxEntryBytes) +
                                " bytes");
  }
  if (stat.size > kMaxArchiveBytes - unpacked_) {
    throw SpreadsheetLimitError("The ZIP entries read unpack to more than " +
                                std::to_string(kMaxArchiveBytes) +
                                " bytes together, the limit of this reader");
  }
  unpacked_ += stat.size;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, index, 0),
                                                         zip_fclose);
  if (!file) {
    throw SpreadsheetFormatError("Cannot open ZIP entry '" + path + "': " + zip_strerror(archive_));
  }
  std::string content = zeroedBuffer(stat.size);
  std::size_t done = 0;
  while (done < content.size()) {
    zip_int64_t n = zip_fread(file.get(), content.data() + done, content.size() - done);
    if (n < 0) {
      throw SpreadsheetFormatError("Damaged ZIP entry '" + path +
                                   "': " + zip_file_strerror(file.get()));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != content.size()) {
    throw SpreadsheetFormatError("Damaged ZIP entry '" + path + "': shorter than recorded");
  }
  // Reading one byte more lets libzip see the end of the data and check its CRC.
  char extra;
  if (zip_fread(file.get(), &extra, 1) < 0) {
    throw SpreadsheetFormatError("Damaged ZIP entry '" + path +
                                 "': " + zip_file_strerror(file.get()));
  }
  return content;
}

}  // namespace vx
