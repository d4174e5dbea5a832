#include "pkg_spreadsheet/csv.hpp"

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

const CSV CSV::comma{',', '"', true};
// LibreOffice's semicolon export quotes a cell that holds a line break, as the comma one does.
const CSV CSV::semicolon{';', '"', true};
const CSV CSV::tab{'\t', '\x1B', false};

namespace {

// Where a record stands after the text given so far.
enum class RecordState {
  complete,        // the text ends between cells
  insideQuote,     // the text ends inside a quoted cell: a further line may close it
  textAfterQuote,  // a closed quoted cell is followed by other text: no line can mend it
};

// Reads a record's text piece by piece, so that a record over many lines is read once: the cells
// found so far and an open quoted cell are kept between the pieces.
class RecordReader {
 public:
  explicit RecordReader(const CSV& dialect)
      : separator_(dialect.separator), quote_(dialect.quote) {}

  // Reads one more line of the record (joined to the previous one by CR LF). Throws
  // CsvFormatError(strayQuote) for a quote inside an unquoted cell.
  RecordState add(const std::string& text) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
    if (inQuote_) {
      cell_ += "\r\n";
      if (!readQuoted(text, pos)) return RecordState::insideQuote;
      if (RecordState s = afterQuote(text, pos); s != RecordState::complete) return s;
    }
    while (pos < n) {
      const char c = text[pos];
      if (c == separator_) {
        cells_.emplace_back();
        ++pos;
        continue;
      }
      if (c != quote_) {
        std::size_t end = pos;
        while (end < n && text[end] != separator_ && text[end] != quote_) ++end;
        if (end < n && text[end] == quote_) throw CsvFormatError(CsvFormatError::strayQuote);
        cells_.push_back(text.substr(pos, end - pos));
        pos = end < n ? end + 1 : end;
        continue;
      }
      ++pos;
      inQuote_ = true;
      if (!readQuoted(text, pos)) return RecordState::insideQuote;
      if (RecordState s = afterQuote(text, pos); s != RecordState::complete) return s;
    }
    return RecordState::complete;
  }

  std::vector<std::string> take() {
    std::vector<std::string> cells = std::move(cells_);
    cells_.clear();
    cell_.clear();
    inQuote_ = false;
    return cells;
  }

 private:
  // Adds the quoted cell's characters from `pos` on; true when its closing quote is found, with
  // `pos` just after it. A doubled quote stands for one quote.
  bool readQuoted(const std::string& text, std::size_t& pos) {
    const std::size_t n = text.size();
    while (pos < n) {
      std::size_t end = text.find(quote_, pos);
      if (end == std::string::npos) end = n;
      cell_.append(text, pos, end - pos);
      pos = end;
      if (pos == n) break;
      if (pos + 1 < n && text[pos + 1] == quote_) {
        cell_ += quote_;
        pos += 2;
        continue;
      }
      ++pos;
      inQuote_ = false;
      return true;
    }
    return false;
  }

  // After a closing quote: the separator (consumed) or the end close the cell.
  RecordState afterQuote(const std::string& text, std::size_t& pos) {
    if (pos < text.size() && text[pos] != separator_) return RecordState::textAfterQuote;
    cells_.push_back(std::move(cell_));
    cell_.clear();
    if (pos < text.size()) ++pos;
    return RecordState::complete;
  }

  char separator_;
  char quote_;
  std::vector<std::string> cells_;
  std::string cell_;
  bool inQuote_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> CSV::parseIncompleteRow(const std::string& text) const {
  RecordReader reader(*this);
  if (reader.add(text) != RecordState::complete) return std::nullopt;
  return reader.take();
}

std::vector<std::vector<std::string>> CSV::parseLines(const std::vector<std::string>& lines) const {
  std::vector<std::vector<std::string>> rows;
  RecordReader reader(*this);
  bool open = false;
  std::size_t recordStart = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!open) recordStart = i + 1;
    RecordState state;
    try {
      state = reader.add(lines[i]);
    } catch (const CsvFormatError& e) {
      throw CsvFormatError(e.kind, recordStart);
    }
    switch (state) {
      case RecordState::complete:
        rows.push_back(reader.take());
        open = false;
        break;
      case RecordState::insideQuote:
        if (!multiline) throw CsvFormatError(CsvFormatError::invalidRow, recordStart);
        open = true;
        break;
      case RecordState::textAfterQuote:
        // The record is broken where it stands, wherever that is in the file.
        throw CsvFormatError(CsvFormatError::textAfterQuote, recordStart);
    }
  }
  if (open) throw CsvFormatError(CsvFormatError::openQuote, recordStart);
  return rows;
}

}  // namespace vx
