#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// One dialect of separated text: the separator, the quote character and whether a quoted cell
// may run on over further lines.
struct CSV {
  char separator;
  char quote;
  bool multiline;

  static const CSV comma;
  static const CSV semicolon;
  // The quote is ESC, so cells of tab-separated files are in practice never quoted.
  static const CSV tab;

  // The rows of a sequence of lines, one per complete record. A record that is still open at the
  // end (or can no longer close) throws "incomplete or invalid last row"; a malformed one
  // "Invalid row!". The CsvFormatError carries the line where the record starts.
  // Within the limits of SpreadsheetDecoder: kMaxRows rows of kMaxColumns cells and, evened out
  // to the longest row as a sheet is, kMaxCells cells; more throws SpreadsheetLimitError.
  std::vector<std::vector<std::string>> parseLines(const std::vector<std::string>& lines) const;
  // parseLines over the lines of `text` (forEachTextLine), without a copy of each line.
  std::vector<std::vector<std::string>> parseText(std::string_view text) const;

  // The cells of one record text, or nothing when the text ends inside a quoted cell. A quote
  // doubled inside a quoted cell stands for one quote.
  std::optional<std::vector<std::string>> parseIncompleteRow(const std::string& text) const;

 private:
  // parseIncompleteRow, also telling whether the record is incomplete in a way that no further
  // line can mend.
  std::optional<std::vector<std::string>> parseRecord(const std::string& text,
                                                      bool* neverCompletes) const;
};

// Calls `take` with each line of `text`: split at CR LF, LF or CR, without an extra line after a
// final terminator.
template <typename Take>
void forEachTextLine(std::string_view text, Take&& take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    take(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) take(text.substr(start));
}

}  // namespace vx
