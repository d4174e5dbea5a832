#pragma once

#include <cstddef>
#include <string>

#include "pkg_core/vx_exception.hpp"

namespace vx {

// Errors of the spreadsheet reader beyond the system's own (RangeError, StateError,
// FormatException, UnsupportedError). Each names what went wrong in its message.

// A file whose content would take more than the reader allows itself (hostile or broken archives).
class SpreadsheetLimitError : public Exception {
 public:
  using Exception::Exception;
};

// A broken archive or XML part.
class SpreadsheetFormatError : public FormatException {
 public:
  using FormatException::FormatException;
};

// A malformed record of a separated-text file; `line` is the 1-based line where the record
// starts, 0 when unknown.
class CsvFormatError : public FormatException {
 public:
  explicit CsvFormatError(const std::string& message, std::size_t line = 0)
      : FormatException(message), line(line) {}
  std::size_t line;
};

}  // namespace vx
