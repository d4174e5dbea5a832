/*
 * Holds a table of text cells with a matching table of styles and keeps both in a regular shape.
 * Construction runs _doUpdate, which evens out row lengths, converts the cell text, cuts empty
 * columns and rows off the end and rebuilds the index; doRemoveEmptyRows runs it again after
 * deleting rows. The lookups and header methods read data directly and take the first row's length
 * as the width of the sheet. The text helpers work on UTF-8 bytes, and the reader also uses
 * isPlainCell and markedSize to count text before it builds a sheet.
 */
#include "pkg_spreadsheet/sheet.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "column_letters.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

namespace {

// Matches Unicode white space plus U+FEFF, the byte order mark, which Unicode does not class as
// white space. The range ends at U+200A, so a zero-width space (U+200B) at the edge of a cell
// stays.
bool isTrimmedCodePoint(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// Decodes the code point starting at `pos`; sets `length` to its byte count (1 for a stray byte).
char32_t codePointAt(const std::string& s, std::size_t pos, std::size_t& length) {
  // The byte is read as unsigned because a signed char of 0x80 or above would be negative and pass
  // for ASCII below. Example: C2 A0 gives (0x02 << 6) | 0x20 = 0xA0, the no-break space.
  auto b = static_cast<unsigned char>(s[pos]);
  auto cont = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]) & 0x3F; };
  if (b < 0x80) {
    length = 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0 && pos + 1 < s.size()) {
    length = 2;
    return ((b & 0x1F) << 6) | cont(1);
  }
  if ((b & 0xF0) == 0xE0 && pos + 2 < s.size()) {
    length = 3;
    return ((b & 0x0F) << 12) | (cont(1) << 6) | cont(2);
  }
  if ((b & 0xF8) == 0xF0 && pos + 3 < s.size()) {
    length = 4;
    return ((b & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
  }
  // Lone continuation bytes end up here, and so do lead bytes whose sequence would run past the
  // end of the text. A length of 1 keeps the caller's loop moving.
  length = 1;
  return b;
}

// Byte position where the code point ending just before `end` starts.
std::size_t previousCodePointStart(const std::string& s, std::size_t end) {
  // Needs an end of at least 1, as end - 1 would wrap at 0. The walk back covers at most four
  // bytes, the longest UTF-8 sequence.
  std::size_t p = end - 1;
  while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80 && end - p < 4) --p;
  return p;
}

// The marker a line break or tab becomes; null for other characters. A CR LF pair is one break.
const char* markerAt(const std::string& s, std::size_t i) {
  switch (s[i]) {
    case '\r':
      return i + 1 < s.size() && s[i + 1] == '\n' ? "&crlf;" : "&srt;";
    case '\n':
      return "&hrt;";
    case '\t':
      return "&tab;";
    default:
      return nullptr;
  }
}

// The cell with its line breaks and tabs as markers, built in one pass into a text made at its
// final size: replacing in place, match by match, moves the rest of the cell each time.
std::string withMarkers(const std::string& cell) {
  std::string out;
  out.reserve(markedSize(cell));
  // plainFrom is where the text not yet copied starts, so the runs between markers are appended
  // whole. Example: "a\r\nb" appends "a" and "&crlf;", moves plainFrom to 3 and appends "b" after
  // the loop.
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char* marker = markerAt(cell, i);
    if (!marker) continue;
    out.append(cell, plainFrom, i - plainFrom);
    out += marker;
    // The pair's marker already stands for the LF; without this skip it would add "&hrt;" as well.
    if (cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
    plainFrom = i + 1;
  }
  out.append(cell, plainFrom, std::string::npos);
  return out;
}

// A row without cells counts as empty too, since all_of is true for an empty range.
bool isEmptyRow(const SheetRow& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
}

const std::string kSoftHyphen = "\xC2\xAD";

}  // namespace

std::string trimUnicodeWhiteSpace(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t len = 0;
    if (!isTrimmedCodePoint(codePointAt(text, start, len))) break;
    start += len;
  }
  std::size_t end = text.size();
  while (end > start) {
    std::size_t p = previousCodePointStart(text, end);
    std::size_t len = 0;
    char32_t c = codePointAt(text, p, len);
    // When p + len misses end, the last bytes are not one whole code point, and trimming stops
    // there.
    if (p + len != end || !isTrimmedCodePoint(c)) break;
    end = p;
  }
  return text.substr(start, end - start);
}

// True when the cell needs no conversion: no line breaks or tabs, nothing to trim at either end,
// no leading soft hyphen. Most cells are like this and are then not copied.
bool isPlainCell(const std::string& cell) {
  if (cell.empty()) return true;
  // The answer may be false for a cell that needs no change, such as one starting with an accented
  // letter; the full conversion then returns the same text. It must not be true for a cell that
  // needs converting, because callers then keep the text as it is.
  const auto first = static_cast<unsigned char>(cell.front());
  const auto last = static_cast<unsigned char>(cell.back());
  // Bytes of 0x80 and above may start or end a trimmed code point or the soft hyphen.
  if (first <= 0x20 || first >= 0x80 || last <= 0x20 || last >= 0x80) return false;
  // A plain loop: every cell of a sheet is looked at, and most are a few bytes long.
  return std::none_of(cell.begin(), cell.end(),
                      [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
}

// Must agree with markerAt, as withMarkers reserves this size and the reader holds it against its
// text limit. Example: "a\r\nb\t" has 5 bytes, plus 4 for the pair and 4 for the tab, giving 13.
std::size_t markedSize(const std::string& cell) {
  std::size_t size = cell.size();
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c != '\r' && c != '\n' && c != '\t') continue;
    // One byte becomes five, a CR LF pair six.
    size += 4;
    if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
  }
  return size;
}

// The order of steps matters. Breaks become markers before the trim, so "a\n" ends as "a&hrt;"
// instead of losing its break. The soft hyphen is looked for after the trim, so one behind leading
// spaces is found too.
std::string convertSpecialCharactersOnCell(const std::string& cell) {
  if (isPlainCell(cell)) return cell;
  std::string s =
      cell.find_first_of("\r\n\t") != std::string::npos ? withMarkers(cell) : std::string(cell);
  s = trimUnicodeWhiteSpace(s);
  if (s.compare(0, kSoftHyphen.size(), kSoftHyphen) == 0) s = StringExtension::getRange(s, 1);
  return s;
}

// The rows passed in may differ in length and styles may be missing; _doUpdate fills up both.
Sheet::Sheet(SheetArgs args) : data(std::move(args.data)), style(std::move(args.style)) {
  _doUpdate({.convertSpecialCharacters = true});
}

// Each thread has its own empty sheet, so the reference must not be used after that thread ends.
const Sheet& Sheet::zero() {
  thread_local const Sheet value;
  return value;
}

int Sheet::getColumnCount() const { return data.empty() ? 0 : static_cast<int>(data[0].size()); }

// The result refers into data, so it must not be kept across a call that removes rows.
const std::string& Sheet::getCell(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= data.size()) {
    throw RangeError("Invalid row: " + std::to_string(row) + " (resolved to " +
                     std::to_string(row) + ")");
  }
  const auto& cells = data[row];
  if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) {
    throw RangeError("Invalid column: " + std::to_string(column) + " (resolved to " +
                     std::to_string(column) + ")");
  }
  return cells[column];
}

// Builds one name per column by joining the labels above it, top row first. Example with headerRow
// 1: rows ["", "Size", ""] and ["Id", "W", "H"] give "Id", "Size, W" and "Size, H", because the
// empty cell above "H" borrows "Size" from its left. A headerRow outside the sheet gives an empty
// list, not an error.
std::vector<std::string> Sheet::getHeaders(int headerRow) const {
  std::vector<std::string> names;
  if (data.empty() || headerRow < 0 || static_cast<std::size_t>(headerRow) >= data.size()) {
    return names;
  }
  const std::size_t columns = data[0].size();
  for (std::size_t i = 0; i < columns; ++i) {
    const SheetRow& header = data[headerRow];
    if (i == 0 || headerRow == 0) {
      names.push_back(i < header.size() ? header[i] : std::string());
      continue;
    }
    std::vector<std::string> parts;
    // Goes from the header row up to row 0, so parts.front() is the column's own label and the
    // outermost label comes last.
    for (int j = headerRow; j >= 0; --j) {
      const SheetRow& row = data[j];
      if (row.size() < i + 1) break;
      if (!row[i].empty()) {
        parts.push_back(row[i]);
        continue;
      }
      // An empty cell in the header row itself gets a name made from the column letters, and the
      // rows above are not consulted.
      if (j == headerRow) {
        parts.push_back("COL-" + columnLetters(i));
        break;
      }
      // An empty cell higher up takes the nearest filled cell to its left, as a label spanning
      // several columns would be stored. Column 0 is left out, and stopping at 1 also keeps the
      // unsigned k from wrapping. If nothing is found, this level adds no part.
      for (std::size_t k = i - 1; k >= 1; --k) {
        if (!row[k].empty()) {
          parts.push_back(row[k]);
          break;
        }
      }
    }
    // There are headerRow + 1 levels, so one may be missing before the joined name is given up for
    // the column's own label. With headerRow 2, two parts are joined, but a single part stands
    // alone.
    if (parts.size() < static_cast<std::size_t>(headerRow)) {
      names.push_back(parts.empty() ? std::string() : parts.front());
    } else {
      std::string joined;
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!joined.empty() || it != parts.rbegin()) joined += ", ";
        joined += *it;
      }
      names.push_back(joined);
    }
  }

  // Duplicates are only logged, each name once however often it recurs; the returned list still
  // contains them.
  std::unordered_set<std::string> seen, reported;
  std::vector<std::string> duplicates;
  for (const auto& name : names) {
    if (!seen.insert(name).second && reported.insert(name).second) duplicates.push_back(name);
  }
  if (!duplicates.empty()) {
    std::string list = "[";
    for (std::size_t d = 0; d < duplicates.size(); ++d) {
      if (d) list += ", ";
      list += duplicates[d];
    }
    Logger::get("Sheet").severe("Not all headers are unique. " + list + "]");
  }
  return names;
}

// Looks at no more than the first ten rows. The first completely filled row wins at once;
// otherwise the row with the fewest empty cells does, and the strict comparison lets the earlier
// row win a tie. With three columns and 1, 2 and 2 filled cells, the result is row 1.
int Sheet::getMostLikelyHeaderRow() const {
  if (data.empty()) throw StateError("No element");
  const std::size_t examined = std::min<std::size_t>(10, data.size());
  const std::size_t columns = static_cast<std::size_t>(getColumnCount());
  std::size_t best = 0;
  std::size_t fewestEmpty = std::numeric_limits<std::size_t>::max();
  for (std::size_t r = 0; r < examined; ++r) {
    const SheetRow& row = data[r];
    std::size_t filled = 0;
    for (std::size_t c = 0; c < columns && c < row.size(); ++c) {
      if (!row[c].empty()) ++filled;
    }
    if (filled == columns) return static_cast<int>(r);
    const std::size_t empty = columns - filled;
    if (empty < fewestEmpty) {
      fewestEmpty = empty;
      best = r;
    }
  }
  return static_cast<int>(best);
}

void Sheet::doRemoveEmptyRows() {
  // Running backwards keeps an erase from shifting rows still to be visited. Styles are erased at
  // the same position to stay paired with their rows.
  for (std::size_t r = data.size(); r-- > 0;) {
    if (isEmptyRow(data[r])) {
      data.erase(data.begin() + r);
      if (r < style.size()) style.erase(style.begin() + r);
    }
  }
  // Row numbers have shifted, so the index has to be rebuilt, and columns at the end may now be
  // cut.
  _doUpdate({});
}

std::string Sheet::toString() const {
  std::string out;
  for (const auto& row : data) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += '\t';
      out += row[c];
    }
    out += '\n';
  }
  return out;
}

// Rows get equal lengths first, because the column count works from the right end of each row.
// Conversion precedes the emptiness checks, as a cell of only spaces becomes empty by it. The
// index comes last since it stores final texts and positions.
void Sheet::_doUpdate(UpdateArgs args) {
  std::size_t length = 0;
  for (const auto& row : data) length = std::max(length, row.size());
  _doAdjustRowsToLength(length);
  if (args.convertSpecialCharacters) _doConvertSpecialCharacters();
  _doRemoveLastColumns(_getEmptyLastColumns());
  _doRemoveLastRows(_getEmptyLastRows());
  _doUpdateIndex();
}

void Sheet::_doAdjustRowsToLength(std::size_t length) {
  // The loop below indexes style by data's row numbers, so style needs at least as many rows.
  if (style.size() < data.size()) style.resize(data.size());
  for (std::size_t r = 0; r < data.size(); ++r) {
    if (data[r].size() < length) data[r].resize(length);
    if (style[r].size() < length) style[r].resize(length, Style::defaultStyle());
  }
}

void Sheet::_doConvertSpecialCharacters() {
  for (auto& row : data) {
    for (auto& cell : row) {
      if (isPlainCell(cell)) continue;
      std::string converted = convertSpecialCharactersOnCell(cell);
      if (converted != cell) cell = std::move(converted);
    }
  }
}

std::size_t Sheet::_getEmptyLastColumns() const {
  if (data.empty() || data[0].empty()) return 0;
  const std::size_t columns = data[0].size();
  std::size_t k = 1;
  // k counts columns from the right, and the first one with any text ends the search. Example:
  // ["a", "", ""] and ["b", "c", ""] pass k = 1, then "c" stops k = 2, so one column is cut.
  for (; k <= columns; ++k) {
    for (const auto& row : data) {
      if (row.size() < k || !row[row.size() - k].empty()) return k - 1;
    }
  }
  // Every cell is empty: the sheet keeps its shape.
  return 0;
}

void Sheet::_doRemoveLastColumns(std::size_t count) {
  if (count == 0) return;
  for (std::size_t r = 0; r < data.size(); ++r) {
    // The min keeps the unsigned subtraction from wrapping when a row has fewer cells than count.
    data[r].resize(data[r].size() - std::min(count, data[r].size()));
    if (r < style.size()) style[r].resize(style[r].size() - std::min(count, style[r].size()));
  }
}

std::size_t Sheet::_getEmptyLastRows() const {
  std::size_t count = 0;
  for (std::size_t r = data.size(); r-- > 0;) {
    if (!isEmptyRow(data[r])) return count;
    ++count;
  }
  // Reached when every row is empty or there are none: nothing is cut, so an all-empty sheet keeps
  // its rows here, while doRemoveEmptyRows deletes them.
  return 0;
}

void Sheet::_doRemoveLastRows(std::size_t count) {
  if (count == 0) return;
  const std::size_t keep = data.size() - count;
  data.resize(keep);
  if (style.size() > keep) style.resize(keep);
}

// Maps first-column texts to row numbers and first-row texts to column numbers. Clearing comes
// before the early return so that an emptied sheet keeps no old entries.
void Sheet::_doUpdateIndex() {
  index.clear();
  if (data.empty() || data[0].empty()) return;
  index.rows.reserve(data.size());
  for (std::size_t r = 0; r < data.size(); ++r) {
    if (!data[r].empty()) index.rows.set(data[r][0], static_cast<int>(r));
  }
  for (std::size_t c = 0; c < data[0].size(); ++c)
    index.columns.set(data[0][c], static_cast<int>(c));
}

}  // namespace vx
