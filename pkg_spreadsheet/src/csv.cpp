#include "pkg_spreadsheet/csv.hpp"

#include <algorithm>

#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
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
std::string cellLimitMessage() {
  return "The file has more than " + std::to_string(SpreadsheetDecoder::kMaxCells) +
         " cells, the limit of this reader";
}

class RecordReader {
 public:
  explicit RecordReader(const CSV& dialect)
      : separator_(dialect.separator), quote_(dialect.quote) {}

  // Reads one more line of the record (joined to the previous one by CR LF). Throws
  // CsvFormatError(strayQuote) for a quote inside an unquoted cell.
  RecordState add(std::string_view text) {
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
        addCell({});
        ++pos;
        continue;
      }
      if (c != quote_) {
        std::size_t end = pos;
        while (end < n && text[end] != separator_ && text[end] != quote_) ++end;
        if (end < n && text[end] == quote_) throw CsvFormatError(CsvFormatError::strayQuote);
        addCell(std::string(text.substr(pos, end - pos)));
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

  // The most cells the record may hold; past it add throws SpreadsheetLimitError.
  void setCellLimit(std::size_t limit) { cellLimit_ = limit; }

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
  void addCell(std::string cell) {
    if (cells_.size() >= cellLimit_) throw SpreadsheetLimitError(cellLimitMessage());
    if (cells_.size() >= SpreadsheetDecoder::kMaxColumns) {
      throw SpreadsheetLimitError("A row has more than " +
                                  std::to_string(SpreadsheetDecoder::kMaxColumns) +
                                  " columns, the limit of this reader");
    }
    cells_.push_back(std::move(cell));
  }

  bool readQuoted(std::string_view text, std::size_t& pos) {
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
  RecordState afterQuote(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && text[pos] != separator_) return RecordState::textAfterQuote;
    addCell(std::move(cell_));
    cell_.clear();
    if (pos < text.size()) ++pos;
    return RecordState::complete;
  }

  char separator_;
  char quote_;
  std::vector<std::string> cells_;
  std::string cell_;
  bool inQuote_ = false;
  std::size_t cellLimit_ = SpreadsheetDecoder::kMaxCells;
};

}  // namespace

std::optional<std::vector<std::string>> CSV::parseIncompleteRow(const std::string& text) const {
  RecordReader reader(*this);
  if (reader.add(text) != RecordState::complete) return std::nullopt;
  return reader.take();
}

namespace {

// The rows of the lines `forEachLine` hands to its callback, within the limits of the archive
// readers: at most kMaxRows rows of kMaxColumns cells and, evened out to the longest row as a
// sheet is, kMaxCells cells. Counted while the records are read, so that a file of separators
// alone is refused before its cells fill the memory.
template <typename ForEachLine>
std::vector<std::vector<std::string>> parseRecords(const CSV& dialect, ForEachLine forEachLine) {
  std::vector<std::vector<std::string>> rows;
  RecordReader reader(dialect);
  bool open = false;
  std::size_t line = 0;
  std::size_t recordStart = 0;
  std::size_t longest = 0;
  forEachLine([&](std::string_view text) {
    ++line;
    if (!open) {
      recordStart = line;
      if (rows.size() >= SpreadsheetDecoder::kMaxRows) {
        throw SpreadsheetLimitError("The file has more than " +
                                    std::to_string(SpreadsheetDecoder::kMaxRows) +
                                    " rows, the limit of this reader");
      }
      // As wide as the rows before it may be, the record must keep the sheet within the limit.
      reader.setCellLimit(SpreadsheetDecoder::kMaxCells / (rows.size() + 1));
    }
    RecordState state;
    try {
      state = reader.add(text);
    } catch (const CsvFormatError& e) {
      throw CsvFormatError(e.kind, recordStart);
    }
    switch (state) {
      case RecordState::complete:
        rows.push_back(reader.take());
        longest = std::max(longest, rows.back().size());
        if (longest > SpreadsheetDecoder::kMaxCells / rows.size()) {
          throw SpreadsheetLimitError(cellLimitMessage());
        }
        open = false;
        break;
      case RecordState::insideQuote:
        if (!dialect.multiline) throw CsvFormatError(CsvFormatError::invalidRow, recordStart);
        open = true;
        break;
      case RecordState::textAfterQuote:
        // The record is broken where it stands, wherever that is in the file.
        throw CsvFormatError(CsvFormatError::textAfterQuote, recordStart);
    }
  });
  if (open) throw CsvFormatError(CsvFormatError::openQuote, recordStart);
  return rows;
}

}  // namespace

std::vector<std::vector<std::string>> CSV::parseLines(const std::vector<std::string>& lines) const {
  return parseRecords(*this, [&](const auto& take) {
    for (const std::string& line : lines) take(line);
  });
}

std::vector<std::vector<std::string>> CSV::parseText(std::string_view text) const {
  return parseRecords(*this, [&](const auto& take) { forEachTextLine(text, take); });
}

}  // namespace vx
