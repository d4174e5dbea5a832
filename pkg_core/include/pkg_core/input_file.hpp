#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "pkg_core/file_extension.hpp"

// Reading a file a user named as input: only a regular file is read, and never more than a
// limit. A pipe, a device or a socket (or a link to one) could block the reader for good or feed
// it without end, so it is refused before a byte is read.
namespace InputFile {

// A file refused or failed while reading: "Cannot read <path>: <why>". A FileAccessError, so it
// keeps the kind of the file system's errors; code() is the system's error where there is one,
// EISDIR for a folder, EINVAL for another kind of file that is not a regular one, EFBIG past the
// limit.
class Error : public FileExtension::FileAccessError {
 public:
  enum class Problem {
    unreadable,      // opening or reading failed; code() says why
    notRegularFile,  // a folder, pipe, device or socket; kind() says which
    tooLarge,        // more bytes than the limit; limit() says how many may be read
  };

  Error(const std::filesystem::path& file, Problem problem, int code, std::string kind = {},
        std::uintmax_t limit = 0);

  Problem problem() const { return problem_; }
  // "a folder", "a pipe", "a device" or "a socket" for notRegularFile; empty otherwise.
  const std::string& kind() const { return kind_; }
  std::uintmax_t limit() const { return limit_; }

 private:
  Problem problem_;
  std::string kind_;
  std::uintmax_t limit_;
};

// The whole content of `file`. Opened without waiting (a pipe without a writer would hold the
// open), then checked on the opened file: a regular file (a link is followed to what it names) of
// at most `limit` bytes. Read to its end, wherever that turns out to be: a file that grows past
// `limit` while it is read is refused too. Throws Error naming the file.
std::string read(const std::filesystem::path& file, std::uintmax_t limit);

}  // namespace InputFile
