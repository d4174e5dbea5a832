#pragma once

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

// A malformed record of a separated-text file.
class CsvFormatError : public FormatException {
 public:
  using FormatException::FormatException;
};

}  // namespace vx
