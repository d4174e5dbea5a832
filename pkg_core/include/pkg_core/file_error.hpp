#pragma once

#include <string>

#include "pkg_core/vx_exception.hpp"

namespace vx {

// A file that could not be read or written. The message names the file and the system's reason;
// code is the system's error number (0 when the reason is not one of the system's).
class FileError : public Exception {
 public:
  FileError(std::string file, const std::string& message, int code = 0)
      : Exception(message), file_(std::move(file)), code_(code) {}
  const std::string& file() const { return file_; }
  int code() const { return code_; }

 private:
  std::string file_;
  int code_;
};

}  // namespace vx
