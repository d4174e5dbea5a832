/*
 * Reads a whole regular file into memory under a byte limit, or throws an Error that says why not.
 * The file is opened first and then judged through its descriptor, so the type and size checked
 * belong to the very file that is read. The limit is tested on the reported size before anything
 * is allocated, and again on the bytes that really arrive.
 */
#include "pkg_core/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace InputFile {

namespace {

std::string reasonOf(Error::Problem problem, const std::string& kind, std::uintmax_t limit) {
  switch (problem) {
    case Error::Problem::notRegularFile:
      return "it is " + kind + ", not a regular file";
    case Error::Problem::tooLarge:
      return "it is larger than " + std::to_string(limit) + " bytes, the limit for this input";
    case Error::Problem::unreadable:
      break;
  }
  return {};  // the system's own words for the code
}

// A file that is too large has no failed system call behind it, so EFBIG stands in for the 0
// passed along.
int codeOf(Error::Problem problem, int code) {
  if (problem == Error::Problem::tooLarge) return EFBIG;
  return code;
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Closes the descriptor on every way out of read, thrown errors included; a failed open leaves
// nothing to close.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Error::Error(const std::filesystem::path& file, Problem problem, int code, std::string kind,
             std::uintmax_t limit)
    : FileExtension::FileAccessError(
          "Cannot read", file, std::error_code(codeOf(problem, code), std::generic_category()),
          reasonOf(problem, kind, limit)),
      problem_(problem),
      kind_(std::move(kind)),
      limit_(limit) {}

std::string read(const std::filesystem::path& file, std::uintmax_t limit) {
  using P = Error::Problem;
  // Without O_NONBLOCK, opening a pipe that has no writer would hang before fstat could refuse it.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) throw Error(file, P::unreadable, errno);
  struct stat status {};
  if (::fstat(in.fd, &status) != 0) throw Error(file, P::unreadable, errno);
  if (!S_ISREG(status.st_mode)) {
    throw Error(file, P::notRegularFile, S_ISDIR(status.st_mode) ? EISDIR : EINVAL,
                kindOf(status.st_mode), limit);
  }
  const auto size = static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0));
  if (size > limit) throw Error(file, P::tooLarge, 0, {}, limit);
  // Read straight into the text; one byte more than the size said finds the end in one read.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    // Growth stops at limit + 1 bytes, enough to prove the file too large. With a limit of 100000,
    // a full buffer of 11 bytes grows to 16384, 32768, 65536 and at last 100001.
    if (done == bytes.size()) {
      if (done > limit) throw Error(file, P::tooLarge, 0, {}, limit);
      // The file grew while it was read.
      bytes.resize(static_cast<std::size_t>(
          std::min<std::uintmax_t>(std::max<std::size_t>(done * 2, 16384), limit + 1)));
    }
    const ssize_t got = ::read(in.fd, bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Error(file, P::unreadable, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > limit) throw Error(file, P::tooLarge, 0, {}, limit);
  bytes.resize(done);
  return bytes;
}

}  // namespace InputFile
