/*
 * Fills the decoder's tables from the content.xml of an OpenDocument spreadsheet, all within the
 * constructor. Styles are collected first, because each cell looks up its style by name while it
 * is read; then every table goes row by row and cell by cell through _parseTable, _parseRow and
 * _parseCell. Repeat counts are expanded into real copies, so sizes are passed to the base class's
 * checks and counters before the copies are made. The free functions turn one cell or one date
 * into its value and touch no decoder state.
 */
#include "ods_decoder.hpp"

#include <algorithm>
#include <cstring>

#include "civil_time.hpp"
#include "pkg_spreadsheet/number_text.hpp"
#include "pkg_spreadsheet/sheet.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "xml_part.hpp"
#include "zip_archive.hpp"

namespace vx {

namespace {

// A text:c count above this is not a real cell.
constexpr std::int64_t kMaxSpaceRun = 1 << 20;

// Only a missing attribute is an error; one that is present but empty gives an empty string. The
// result is a copy and does not depend on the XML tree.
std::string requiredAttribute(pugi::xml_node node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) {
    throw SpreadsheetFormatError(std::string("Element '") + node.name() +
                                 "' lacks the attribute '" + name + "'");
  }
  return a.value();
}

// Walks the text of a paragraph: its text nodes and those of its spans and links, in order, with
// the elements that stand for characters handed on as those characters. `text(const char*)` gets
// each text node, `chars(count, c)` each run of one character. Iterative, so that deeply nested
// markup cannot exhaust the stack.
template <class Text, class Chars>
void walkParagraph(pugi::xml_node element, Text&& text, Chars&& chars) {
  pugi::xml_node cur = element.first_child();
  while (cur && cur != element) {
    bool descend = false;
    if (cur.type() == pugi::node_pcdata) {
      text(cur.value());
    } else if (cur.type() == pugi::node_element) {
      const char* name = cur.name();
      if (std::strcmp(name, "text:s") == 0) {
        pugi::xml_attribute c = cur.attribute("text:c");
        // Without text:c the element stands for one space. A count of zero or less adds nothing,
        // and a count that is not a whole number throws FormatException.
        std::int64_t count = c ? readWholeNumber(c.value()) : 1;
        if (count > kMaxSpaceRun) {
          throw SpreadsheetLimitError("A run of " + std::to_string(count) +
                                      " spaces is more than the limit of " +
                                      std::to_string(kMaxSpaceRun));
        }
        if (count > 0) chars(static_cast<std::size_t>(count), ' ');
      } else if (std::strcmp(name, "text:tab") == 0) {
        chars(1, '\t');
      } else if (std::strcmp(name, "text:line-break") == 0) {
        chars(1, '\n');
      } else {
        // Any other element is looked into for its text, while the three elements above are
        // replaced as a whole and their children ignored.
        descend = true;
      }
    }
    // Moves on in document order: down into the first child if wanted, else to the next sibling,
    // climbing until an ancestor has one. Reaching the paragraph itself on the way up ends the
    // walk, so its own siblings are never visited.
    if (descend && cur.first_child()) {
      cur = cur.first_child();
    } else {
      while (cur != element && !cur.next_sibling()) cur = cur.parent();
      if (cur != element) cur = cur.next_sibling();
    }
  }
}

// The paragraph's text appended to `out`, every CR LF as LF. Its size is counted before any of it
// is built, so that a few bytes of markup standing for gigabytes of spaces are refused at once.
void appendParagraph(std::string& out, pugi::xml_node paragraph, std::size_t textLimit) {
  std::size_t size = 0;
  const auto grow = [&](std::size_t count) {
    // Compared by subtraction, with size capped at the limit, so that neither side can wrap around
    // however large count is.
    if (count > textLimit - std::min(size, textLimit)) {
      throw SpreadsheetLimitError("The file's cells hold more than " +
                                  std::to_string(SpreadsheetDecoder::kMaxTextBytes) +
                                  " bytes of text, the limit of this reader");
    }
    size += count;
  };
  // The text of the cell's earlier paragraphs, already in `out`, counts against the same limit.
  grow(out.size());
  walkParagraph(
      paragraph, [&](const char* text) { grow(std::strlen(text)); },
      [&](std::size_t count, char) { grow(count); });
  // The first pass also counts each CR that the second one drops, so size is an upper bound and
  // the appends below need no further allocation.
  out.reserve(size);
  walkParagraph(
      paragraph,
      [&](const char* text) {
        for (const char* p = text; *p; ++p) {
          // Only a CR directly before a LF is dropped; a lone CR stays. Looking one character
          // ahead is within bounds because the text ends in a NUL.
          if (p[0] == '\r' && p[1] == '\n') continue;
          out += *p;
        }
      },
      [&](std::size_t count, char c) { out.append(count, c); });
}

// Covered cells, those hidden under a merged one, count as well, so that the cells after them keep
// their column.
bool isCell(pugi::xml_node n) {
  return n.type() == pugi::node_element && (std::strcmp(n.name(), "table:table-cell") == 0 ||
                                            std::strcmp(n.name(), "table:covered-table-cell") == 0);
}

// Looks at direct children only, so cells nested deeper inside a cell are not taken for cells of
// this row.
std::vector<pugi::xml_node> findCells(pugi::xml_node row) {
  std::vector<pugi::xml_node> cells;
  for (pugi::xml_node n = row.first_child(); n; n = n.next_sibling()) {
    if (isCell(n)) cells.push_back(n);
  }
  return cells;
}

// A count below 1 is a broken file: a row or cell that stands for no row or cell at all.
std::int64_t repeatCount(pugi::xml_node node, const char* attribute, const std::string& table) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return 1;
  std::int64_t count = 0;
  try {
    // The plain FormatException is replaced by an error that names the table and the attribute.
    count = readWholeNumber(a.value());
  } catch (const FormatException&) {
    throw SpreadsheetFormatError(
        std::string(attribute) + " is not a whole number in table '" + table + "'", table,
        attribute);
  }
  if (count < 1) {
    throw SpreadsheetFormatError(std::string(attribute) + " is " + a.value() + " in table '" +
                                     table + "'; it must be at least 1",
                                 table, attribute);
  }
  return count;
}

// A row without any cells is empty too.
bool rowIsEmpty(pugi::xml_node row) {
  for (pugi::xml_node cell : findCells(row)) {
    if (odsCellHasValue(cell)) return false;
  }
  return true;
}

}  // namespace

std::string odsDateText(const std::string& text) {
  // ISO 8601: [sign]YYYY[YY]-MM-DD or the compact form, optionally followed by "T" or a blank,
  // HH[:MM[:SS[.fraction]]] and a zone ("Z" or +HH[:MM]), the colons optional.
  const auto bad = [&]() -> FormatException {
    return FormatException("Invalid date format " + text);
  };
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Reads exactly `count` digits and moves i past them; a short text or any other character
  // throws. Every fixed-width field below relies on this for its bounds.
  auto digits = [&](std::size_t count) -> std::int64_t {
    if (i + count > n) throw bad();
    std::int64_t v = 0;
    for (std::size_t k = 0; k < count; ++k, ++i) {
      if (text[i] < '0' || text[i] > '9') throw bad();
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  auto skip = [&](char c) {
    if (i < n && text[i] == c) ++i;
  };

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The length of the first run of digits tells the two forms apart. "2024-03-01" has a run of 4
  // ended by a dash, all of it year; "20240301" has a run of 8, of which the last 4 are month and
  // day, leaving 4 for the year.
  std::size_t run = 0;
  while (i + run < n && text[i + run] >= '0' && text[i + run] <= '9') ++run;
  const bool dashed = i + run < n && text[i + run] == '-';
  const std::size_t yearDigits = dashed ? run : run - 4;
  // For a run below 4 the unsigned subtraction above may have wrapped, so run is tested first.
  if (run < 4 || yearDigits < 4 || yearDigits > 6) throw bad();
  std::int64_t year = digits(yearDigits);
  if (negative) year = -year;
  skip('-');
  const std::int64_t month = digits(2);
  skip('-');
  const std::int64_t day = digits(2);

  std::int64_t hour = 0, minute = 0, second = 0, millis = 0;
  bool zoned = false;
  std::int64_t offsetMinutes = 0;
  if (i < n) {
    if (text[i] != 'T' && text[i] != ' ') throw bad();
    ++i;
    hour = digits(2);
    auto digitNext = [&] { return i < n && text[i] >= '0' && text[i] <= '9'; };
    // Minutes and seconds may each be left out, and follow with or without a colon: "T10", "T1030"
    // and "T10:30" are all read.
    if (i < n && (text[i] == ':' || digitNext())) {
      skip(':');
      minute = digits(2);
      if (i < n && (text[i] == ':' || digitNext())) {
        skip(':');
        second = digits(2);
        if (i < n && (text[i] == '.' || text[i] == ',')) {
          ++i;
          std::size_t count = 0;
          std::int64_t scale = 100;
          while (digitNext()) {
            // ".25" gives 2 × 100 + 5 × 10 = 250 milliseconds. Digits after the third are passed
            // over without rounding, so ".9999" gives 999.
            if (count < 3) millis += (text[i] - '0') * scale;
            scale /= 10;
            ++i, ++count;
          }
          if (count == 0) throw bad();
        }
      }
    }
    if (i < n) {
      skip(' ');
      if (i < n && (text[i] == 'Z' || text[i] == 'z')) {
        ++i;
        zoned = true;
      } else if (i < n && (text[i] == '+' || text[i] == '-')) {
        const bool west = text[i++] == '-';
        // "+05:30", "+0530" and "+05" are all taken; the first two give 330 minutes.
        offsetMinutes = digits(2) * 60;
        if (i < n) {
          skip(':');
          offsetMinutes += digits(2);
        }
        if (west) offsetMinutes = -offsetMinutes;
        zoned = true;
      } else {
        throw bad();
      }
    }
  }
  // Whatever follows a complete date, time or zone makes the text invalid.
  if (i != n) throw bad();

  // The offset is subtracted to reach UTC: 10:00+02:00 is 600 - 120 = 480 minutes, so 08:00.
  // Without a zone the offset is 0 and the time stays as written. The sum may fall on a
  // neighbouring day, which is why it is taken over the whole moment.
  const std::int64_t moment = daysFromCivil(year, month, day) * 86400000 +
                              ((hour * 60 + minute - offsetMinutes) * 60 + second) * 1000 + millis;
  return zoned ? formatIsoMillis(moment) + "Z" : formatIsoMillis(moment);
}

// Has to agree with the branches of odsReadCell: a type read there but absent from this list would
// let _parseRow drop such cells at the end of a row. A cell with an empty paragraph does count as
// having a value, as odsReadCell gives an empty string for it.
bool odsCellHasValue(pugi::xml_node cell) {
  static const char* const typed[] = {"float", "percentage", "currency", "boolean", "date", "time"};
  const char* type = cell.attribute("office:value-type").value();
  for (const char* t : typed) {
    if (std::strcmp(type, t) == 0) return true;
  }
  return static_cast<bool>(cell.child("text:p"));
}

CellValue odsReadCell(pugi::xml_node cell, std::size_t textLimit) {
  const char* type = cell.attribute("office:value-type").value();
  if (std::strcmp(type, "float") == 0 || std::strcmp(type, "percentage") == 0 ||
      std::strcmp(type, "currency") == 0) {
    CellValue number = readNumber(requiredAttribute(cell, "office:value"));
    // A number cell with exactly this formula is read as a boolean, true when its number is 1.
    if (std::strcmp(cell.attribute("table:formula").value(), "of:=TRUE()") == 0) {
      if (auto* i = std::get_if<std::int64_t>(&number)) return *i == 1;
      // readNumber gives either an integer or a double, so a double is all that is left here.
      return std::get<double>(number) == 1.0;
    }
    return number;
  }
  if (std::strcmp(type, "boolean") == 0) {
    std::string v = requiredAttribute(cell, "office:boolean-value");
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    // Any text other than "true", in whatever case, counts as false.
    return v == "true";
  }
  if (std::strcmp(type, "date") == 0) {
    return odsDateText(requiredAttribute(cell, "office:date-value"));
  }
  if (std::strcmp(type, "time") == 0) {
    std::string v = requiredAttribute(cell, "office:time-value");
    // Keeps the length below from wrapping around.
    if (v.size() < 3) throw FormatException("Invalid time value " + v);
    // Cuts the two leading characters and the last one: "PT12H30M15S" becomes "12H30M15", and the
    // loop then turns it into "12:30:15".
    v = v.substr(2, v.size() - 3);
    for (char& c : v) {
      if (c == 'H' || c == 'M' || c == '|') c = ':';
    }
    return v;
  }
  bool any = false;
  std::string text;
  // Paragraphs are joined by line breaks. `any` tells a cell without paragraphs, which has no
  // value, from one with an empty paragraph, which holds an empty string.
  for (pugi::xml_node p = cell.child("text:p"); p; p = p.next_sibling("text:p")) {
    if (any) text += '\n';
    appendParagraph(text, p, textLimit);
    any = true;
  }
  if (!any) return std::monostate{};
  return text;
}

OdsDecoder::OdsDecoder(std::unique_ptr<ZipArchive> archive)
    : SpreadsheetDecoder(std::move(archive)) {
  // Every error in the content leaves through the constructor, so a decoder that exists has read
  // its whole file.
  _parseContent();
}

void OdsDecoder::_parseContent() {
  auto content = _archive->read("content.xml");
  if (!content) throw SpreadsheetFormatError("The ODS file has no content.xml");
  // The nodes used below are only handles into this part's tree, so the part has to live until the
  // last table is read.
  XmlPart part(std::move(*content), "content.xml");
  _parseStyles(part.root());
  for (pugi::xml_node table : descendants(part.root(), "table:table")) {
    std::string name = trimUnicodeWhiteSpace(requiredAttribute(table, "table:name"));
    _parseTable(table, name);
  }
}

void OdsDecoder::_parseStyles(pugi::xml_node root) {
  _cellStylesByName.clear();
  for (pugi::xml_node style : descendants(root, "style:style")) {
    std::string name = requiredAttribute(style, "style:name");
    // Called only for its check; the value is not used.
    requiredAttribute(style, "style:family");
    pugi::xml_node props = firstDescendant(style, "style:table-cell-properties");
    // A style without cell properties gets no entry, and _parseCell then falls back to the default
    // style.
    if (!props) continue;
    pugi::xml_attribute background = props.attribute("fo:background-color");
    std::string color = background.value();
    if (!background || color == "transparent") {
      _cellStylesByName[name] = Style::defaultStyle();
      continue;
    }
    // "#ffcc00" loses its hash, is put in upper case and gets the opaque alpha in front:
    // "FFFFCC00".
    if (auto hash = color.find('#'); hash != std::string::npos) color.erase(hash, 1);
    std::transform(color.begin(), color.end(), color.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    _cellStylesByName[name] =
        Style{.align = "left", .fontColor = "FF000000", .backgroundColor = "FF" + color};
  }
}

void OdsDecoder::_parseTable(pugi::xml_node element, const std::string& name) {
  SpreadsheetTable& table = _tables.set(name, SpreadsheetTable{});
  std::vector<pugi::xml_node> rows = descendants(element, "table:table-row");
  // Trailing empty rows and cells are dropped unread, yet a broken count in them is still told.
  while (!rows.empty() && rowIsEmpty(rows.back())) {
    repeatCount(rows.back(), "table:number-rows-repeated", name);
    for (pugi::xml_node cell : findCells(rows.back())) {
      repeatCount(cell, "table:number-columns-repeated", name);
    }
    rows.pop_back();
  }
  for (pugi::xml_node row : rows) _parseRow(row, table, name);
  // Rows can differ in length up to here, since each one lost its own trailing empty cells.
  _normalizeTable(table);
}

void OdsDecoder::_parseRow(pugi::xml_node row, SpreadsheetTable& table, const std::string& name) {
  std::vector<pugi::xml_node> cells = findCells(row);
  while (!cells.empty() && !odsCellHasValue(cells.back())) {
    repeatCount(cells.back(), "table:number-columns-repeated", name);
    cells.pop_back();
  }
  std::vector<std::string> values;
  std::vector<Style> styles;
  bool filled = false;
  // The bytes of the row's text values, each copy of a repeated cell counted.
  std::size_t rowText = 0;
  for (pugi::xml_node cell : cells) {
    // The call stands on the left of the || so that it runs for every cell; the other way round,
    // cells after the first filled one would be skipped.
    filled = _parseCell(cell, values, styles, table, name, rowText) || filled;
  }

  const std::int64_t repeat = repeatCount(row, "table:number-rows-repeated", name);
  // The count is capped at one above the limit before it is added, so a huge one cannot wrap the
  // sum, yet still puts it over the limit.
  _checkRows(name, table.rows.size() + static_cast<std::size_t>(std::min<std::int64_t>(
                                           repeat, SpreadsheetDecoder::kMaxRows + 1)));
  // A row left without cells is counted as one cell per copy, so that repeated empty rows are not
  // free.
  _addCells(static_cast<std::size_t>(repeat) * std::max<std::size_t>(1, values.size()));
  // The cells counted their own text once; the copies of the row add theirs.
  if (repeat > 1) _addTextBytes(static_cast<std::size_t>(repeat - 1) * rowText);
  // Makes all copies but the last, which takes over the vectors themselves. Nothing after the move
  // may use values or styles.
  for (std::int64_t i = 1; i < repeat; ++i) {
    table.rows.push_back(values);
    table.styles.push_back(styles);
  }
  if (repeat > 0) {
    table.rows.push_back(std::move(values));
    table.styles.push_back(std::move(styles));
  }
  _countFilledRow(table, filled);
}

bool OdsDecoder::_parseCell(pugi::xml_node cell, std::vector<std::string>& values,
                            std::vector<Style>& styles, SpreadsheetTable& table,
                            const std::string& name, std::size_t& rowText) {
  // The text may use only what remains of the budget for the whole file, so one that is too long
  // is refused while being measured.
  CellValue value = odsReadCell(cell, _textBytesLeft());
  const std::int64_t repeat = repeatCount(cell, "table:number-columns-repeated", name);
  _checkColumns(name, values.size() + static_cast<std::size_t>(std::min<std::int64_t>(
                                          repeat, SpreadsheetDecoder::kMaxColumns + 1)));
  Style style = Style::defaultStyle();
  if (pugi::xml_attribute styleName = cell.attribute("table:style-name")) {
    auto it = _cellStylesByName.find(styleName.value());
    if (it != _cellStylesByName.end()) style = it->second;
  }
  std::string* textValue = std::get_if<std::string>(&value);
  if (textValue) {
    // All copies are charged before they are made. A text of 5 bytes in 3 columns adds 15 here; if
    // its row stands 4 times, _parseRow adds 3 × 15 = 45 more.
    _addTextBytes(static_cast<std::size_t>(repeat) * textValue->size());
    rowText += static_cast<std::size_t>(repeat) * textValue->size();
  }
  // Determined before the next step moves the string out of value.
  const bool filled = hasValue(value);
  // The text built for the cell is the last copy's own: a long text is held once, not thrice.
  std::string text = textValue ? std::move(*textValue) : cellValueText(value);
  for (std::int64_t i = 1; i < repeat; ++i) {
    values.push_back(text);
    styles.push_back(style);
  }
  values.push_back(std::move(text));
  styles.push_back(std::move(style));
  // After the last copy is added, values.size() is the number of columns up to and including this
  // cell.
  _countFilledColumn(table, values.size(), filled);
  return filled;
}

}  // namespace vx
