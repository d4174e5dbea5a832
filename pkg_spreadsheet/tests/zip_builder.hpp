/*
 * Packs path and content pairs into an archive held in a libzip memory buffer and returns its
 * bytes. Failing to open, add or close throws std::runtime_error.
 */
#pragma once

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// Builds a ZIP archive in memory from (path, content) entries, in order, stored deflated.
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source failed");
  // A successful zip_close drops the archive's reference to the source; this extra one keeps the
  // buffer readable afterwards, until zip_source_free.
  zip_source_keep(source);
  for (const auto& [path, content] : entries) {
    zip_source_t* data = nullptr;
    if (content.empty()) {
      data = zip_source_buffer(archive, nullptr, 0, 0);
    } else {
      // libzip reads the data only at zip_close and, with the last argument 1, frees it itself, so
      // it needs a malloc'd copy.
      void* copy = malloc(content.size());
      memcpy(copy, content.data(), content.size());
      data = zip_source_buffer(archive, copy, content.size(), 1);
    }
    const zip_int64_t index = zip_file_add(archive, path.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    // Large fixtures compress fast at the lowest level.
    if (content.size() > (1u << 20)) zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
  }
  // Entries are compressed and written into the buffer here, so its final size is known only after
  // this call.
  if (zip_close(archive) < 0) throw std::runtime_error("zip_close failed");
  zip_stat_t st;
  zip_source_stat(source, &st);
  std::string bytes(st.size, '\0');
  zip_source_open(source);
  zip_source_read(source, bytes.data(), st.size);
  zip_source_close(source);
  zip_source_free(source);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace kvtest
