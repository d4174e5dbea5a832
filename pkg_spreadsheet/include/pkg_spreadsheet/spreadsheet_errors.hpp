#pragma once

#include <stdexcept>
#include <string>

namespace vx {

// Errors of the spreadsheet reader. Each names what went wrong in its message.

// An index outside the sheet or outside a list read from a file.
class RangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// An operation that has nothing to work on (no rows, no element).
class StateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A text that does not read as the number or date it must be.
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file or format this reader does not handle.
class UnsupportedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose content would take more than the reader allows itself (hostile or broken archives).
class SpreadsheetLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Broken archive or XML structure.
class SpreadsheetFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vx
