#pragma once

#include <cstddef>
#include <string>

#include "pkg_core/vx_exception.hpp"

namespace vx {

// Errors of the spreadsheet reader beyond the system's own (RangeError, StateError,
// FormatException, UnsupportedError). Each names what went wrong in its message, for the log;
// spreadsheetErrorNotice (spreadsheet_text.hpp) words them for the user.

// A file whose content would take more than the reader allows itself (hostile or broken archives).
class SpreadsheetLimitError : public Exception {
 public:
  using Exception::Exception;
};

// A broken archive or XML part. `table` and `attribute` name the table and the attribute at
// fault where the error is about one (empty otherwise).
class SpreadsheetFormatError : public FormatException {
 public:
  explicit SpreadsheetFormatError(const std::string& message, std::string table = {},
                                  std::string attribute = {})
      : FormatException(message), table(std::move(table)), attribute(std::move(attribute)) {}
  std::string table;
  std::string attribute;
};

// A malformed record of a separated-text file; `line` is the 1-based line where the record
// starts, 0 when unknown.
class CsvFormatError : public FormatException {
 public:
  enum Kind {
    invalidRow,      // a record a dialect without line breaks in cells cannot read
    strayQuote,      // a quote inside a cell that does not start with one
    textAfterQuote,  // a quoted cell followed by other text than the separator
    openQuote,       // a quoted cell still open when the file ends
  };
  explicit CsvFormatError(Kind kind, std::size_t line = 0)
      : CsvFormatError(kind, line,
                       kind == openQuote ? "incomplete or invalid last row" : "Invalid row!") {}
  CsvFormatError(Kind kind, std::size_t line, const std::string& message)
      : FormatException(message), kind(kind), line(line) {}
  Kind kind;
  std::size_t line;
};

}  // namespace vx
