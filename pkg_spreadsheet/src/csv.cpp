#include "pkg_spreadsheet/csv.hpp"

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

const CSV CSV::comma{',', '"', true};
// LibreOffice's semicolon export quotes a cell that holds a line break, as the comma one does.
const CSV CSV::semicolon{';', '"', true};
const CSV CSV::tab{'\t', '\x1B', false};

std::optional<std::vector<std::string>> CSV::parseIncompleteRow(const std::string& text) const {
  return parseRecord(text, nullptr);
}

std::optional<std::vector<std::string>> CSV::parseRecord(const std::string& text,
                                                         bool* neverCompletes) const {
  if (neverCompletes) *neverCompletes = false;
  std::vector<std::string> cells;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    const char c = text[pos];
    if (c == separator) {
      cells.emplace_back();
      ++pos;
      continue;
    }
    if (c != quote) {
      std::size_t end = pos;
      while (end < n && text[end] != separator && text[end] != quote) ++end;
      if (end < n && text[end] == quote) throw CsvFormatError("Invalid row!");
      cells.push_back(text.substr(pos, end - pos));
      pos = end < n ? end + 1 : end;
      continue;
    }
    // A quoted cell: runs of other characters and doubled quotes, closed by a quote that is
    // followed by the separator or the end.
    std::string cell;
    std::size_t p = pos + 1;
    bool closed = false;
    while (p < n) {
      if (text[p] != quote) {
        cell += text[p++];
      } else if (p + 1 < n && text[p + 1] == quote) {
        cell += quote;
        p += 2;
      } else {
        closed = true;
        break;
      }
    }
    if (!closed) return std::nullopt;
    const std::size_t after = p + 1;
    if (after < n && text[after] != separator) {
      // A closed quoted cell followed by other text: no further line can complete the record.
      if (neverCompletes) *neverCompletes = true;
      return std::nullopt;
    }
    cells.push_back(std::move(cell));
    pos = after < n ? after + 1 : after;
  }
  return cells;
}

std::vector<std::vector<std::string>> CSV::parseLines(const std::vector<std::string>& lines) const {
  std::vector<std::vector<std::string>> rows;
  std::optional<std::string> pending;
  std::size_t recordStart = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!pending) recordStart = i + 1;
    // A record waiting inside an open quoted cell stays open until a line brings a quote:
    // appending is enough, and a long open record is not parsed again for every line.
    if (pending && line.find(quote) == std::string::npos) {
      *pending += "\r\n";
      *pending += line;
      continue;
    }
    std::string text = pending ? *pending + "\r\n" + line : line;
    std::optional<std::vector<std::string>> cells;
    bool neverCompletes = false;
    try {
      cells = parseRecord(text, &neverCompletes);
    } catch (const CsvFormatError& e) {
      throw CsvFormatError(e.what(), recordStart);
    }
    if (neverCompletes && multiline) {
      throw CsvFormatError("incomplete or invalid last row", recordStart);
    }
    if (cells) {
      rows.push_back(std::move(*cells));
      pending.reset();
    } else if (pending || multiline) {
      pending = std::move(text);
    } else {
      throw CsvFormatError("Invalid row!", recordStart);
    }
  }
  if (pending) throw CsvFormatError("incomplete or invalid last row", recordStart);
  return rows;
}

}  // namespace vx
