/*
 * Reads an xlsx archive into tables of cell texts and styles, all of it from the constructor. The
 * workbook relationships name the parts; styles and shared strings are read next, since worksheet
 * cells refer to both by position. Worksheet rows arrive from forEachWorksheetRow either as
 * document nodes or as plain rows. Both kinds are brought to the same cell fields and end in
 * _addCell and _addRow, so that limits, gaps and errors are handled once. Lists filled from the
 * styles and shared strings parts therefore keep one entry per element, even for empty or
 * incomplete ones.
 */
#include "xlsx_decoder.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "civil_time.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/number_text.hpp"
#include "pkg_spreadsheet/sheet.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "plain_markup.hpp"
#include "worksheet_rows.hpp"
#include "xml_part.hpp"
#include "zip_archive.hpp"

namespace vx {

namespace {

// Serves twice: as the stem of the relationship types below, and as the namespace in which
// _parseContent looks up a sheet's "id" attribute.
const char kRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kStylesType = std::string(kRelationships) + "/styles";
const std::string kWorksheetType = std::string(kRelationships) + "/worksheet";
const std::string kSharedStringsType = std::string(kRelationships) + "/sharedStrings";

// Serial day 0 of the 1900 date system is 1899-12-30.
const std::int64_t kSerialEpochMillis = daysFromCivil(1899, 12, 30) * 86400000;

[[noreturn]] void failMissingAttribute(pugi::xml_node node, const char* name) {
  throw SpreadsheetFormatError(std::string("Element '") + node.name() + "' lacks the attribute '" +
                               name + "'");
}

// An attribute that is present but empty passes; only an absent one throws.
std::string requiredAttribute(pugi::xml_node node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) failMissingAttribute(node, name);
  return a.value();
}

// The element's own text nodes joined, each CR LF turned into LF.
void appendNormalized(std::string& out, const char* p) {
  for (; *p; ++p) {
    // Only the CR is dropped here; the LF is added by the next turn of the loop. A CR without an
    // LF after it stays. Looking at p[1] reads at most the terminating zero.
    if (p[0] == '\r' && p[1] == '\n') continue;
    out += *p;
  }
}

// Works for both ways a document may be parsed: with the first text embedded as the element's own
// value, or with all text in child nodes. Text inside child elements is not included.
std::string parseValue(pugi::xml_node node) {
  // Worksheet rows are parsed with their first text kept as the element's own value.
  std::string out = node.value();
  // The text is rebuilt only when it holds a CR, which spares the common case a second copy.
  if (out.find('\r') != std::string::npos) {
    std::string raw = std::move(out);
    out.clear();
    appendNormalized(out, raw.c_str());
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata) appendNormalized(out, child.value());
  }
  return out;
}

// The values of all "t" elements below `node`, in document order.
std::string joinedTexts(pugi::xml_node node) {
  std::string out;
  walkDescendants(node, "t", [&out](pugi::xml_node t) {
    out += parseValue(t);
    return true;
  });
  return out;
}

// The part path of a target: absolute targets are taken from the archive root.
std::string partPath(const std::string& target) {
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/styles.xml" becomes
  // "xl/styles.xml".
  return !target.empty() && target.front() == '/' ? target.substr(1) : "xl/" + target;
}

// The attribute of `element` with local name `local` in namespace `uri`, whatever its prefix.
pugi::xml_attribute namespacedAttribute(pugi::xml_node element, const char* local,
                                        const char* uri) {
  for (pugi::xml_attribute a : element.attributes()) {
    const char* name = a.name();
    const char* colon = std::strchr(name, ':');
    // An attribute without a prefix belongs to no namespace, so it cannot match.
    if (!colon || std::strcmp(colon + 1, local) != 0) continue;
    std::string declaration = "xmlns:" + std::string(name, colon);
    // The search starts at the element itself and climbs. The nearest declaration of the prefix
    // decides, even when it names another namespace, because it hides those further out.
    for (pugi::xml_node n = element; n; n = n.parent()) {
      pugi::xml_attribute ns = n.attribute(declaration.c_str());
      if (ns) {
        if (std::strcmp(ns.value(), uri) == 0) return a;
        break;
      }
    }
  }
  return {};
}

// Expects a value that holds a number, as readNumber's result does here; for another alternative
// std::get throws.
double asDouble(const CellValue& number) {
  if (auto* i = std::get_if<std::int64_t>(&number)) return static_cast<double>(*i);
  return std::get<double>(number);
}

std::int64_t serialMillis(const std::string& text) {
  // A serial counts days, with the time of day as its fraction: 1.5 gives 129600000 milliseconds.
  // Fractions of a millisecond are cut off towards zero.
  const double millis = std::trunc(asDouble(readNumber(text)) * 24 * 3600 * 1000);
  // Far outside any calendar a spreadsheet can show.
  if (!std::isfinite(millis) || std::fabs(millis) > 1e17) {
    throw FormatException("Date or time value out of range: " + text);
  }
  // The limit of 1e17 keeps this cast in range and leaves room for the epoch that _formattedNumber
  // adds to dates.
  return static_cast<std::int64_t>(millis);
}

// The column number of a cell reference. References such as "AB12" are read in place; anything
// else goes through cellCoordsFromCellId, which also checks the row number.
std::int64_t cellColumn(std::string_view id) {
  std::size_t letters = 0;
  std::int64_t column = 0;
  // Base 26 with digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28. Stopping at a fourth
  // letter keeps the number small and marks the reference as one for the slower path.
  while (letters < id.size() && letters < 4 && id[letters] >= 'A' && id[letters] <= 'Z') {
    column = column * 26 + (id[letters] - 'A' + 1);
    ++letters;
  }
  const std::size_t digits = id.size() - letters;
  // Lower case letters, a missing row number, four or more letters and more than nine digits all
  // leave the quick path.
  if (letters == 0 || letters == 4 || digits == 0 || digits > 9) {
    return cellCoordsFromCellId(std::string(id)).first;
  }
  // The row digits are checked but not evaluated, since the row's own "r" attribute gives its
  // number.
  for (std::size_t i = letters; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return cellCoordsFromCellId(std::string(id)).first;
  }
  return column;
}

// A shared strings part in plain form: an optional XML declaration, then "sst" holding "si"
// elements of at most one "t" each (no rich runs, no phonetic runs).
class PlainSharedStrings : private PlainMarkup {
 public:
  using PlainMarkup::PlainMarkup;

  // True when the whole part is plain; `out` then holds its strings.
  bool read(std::vector<std::string>& out) {
    // The declaration is passed over without reading its attributes. Meeting a '<' or the end of
    // the text before "?>" means that the part is not plain and is left to the document parser.
    static constexpr std::string_view kDeclaration = "<?xml ";
    if (std::string_view(p_, end_ - p_).substr(0, kDeclaration.size()) == kDeclaration) {
      const char* close = p_ + kDeclaration.size();
      while (close + 1 < end_ && !(close[0] == '?' && close[1] == '>') && *close != '<') ++close;
      if (close + 1 >= end_ || *close == '<') return false;
      p_ = close + 2;
    }
    skipSpace();
    if (!open("sst")) return false;
    bool empty = false;
    // Only a hint for the reservation below. A count that cannot be read leaves it at zero, and
    // the strings kept are those actually found.
    std::size_t count = 0;
    const bool plain = attributes(
        [&count](std::string_view name, std::string_view value) {
          if (name == "uniqueCount")
            std::from_chars(value.data(), value.data() + value.size(), count);
        },
        empty);
    if (!plain) return false;
    if (!empty) {
      // The count the part gives, within what its bytes can hold ("<si/>" being the least).
      out.reserve(std::min<std::size_t>(count, (end_ - p_) / 5));
      for (;;) {
        skipSpace();
        if (close("sst")) break;
        // An item may be written as "<si/>", or have no "t" inside; both leave `text` empty.
        bool emptyItem = false;
        if (!open("si") || !skipAttributes(emptyItem)) return false;
        std::string_view text;
        if (!emptyItem) {
          skipSpace();
          if (open("t")) {
            if (!textElement("t", text)) return false;
            skipSpace();
          }
          if (!close("si")) return false;
        }
        // Each "si" adds one string, even an empty one, because cells name their string by its
        // position.
        out.emplace_back(text);
      }
    }
    skipSpace();
    return atEnd();
  }
};

}  // namespace

// Strings are appended to `out` as they are read, so after a false result it may hold the first
// part of the list; the caller has to clear it before reading the part another way.
bool readPlainSharedStrings(std::string_view part, std::vector<std::string>& out) {
  return PlainSharedStrings(part.data(), part.data() + part.size()).read(out);
}

// Expects upper case letters: "A" gives 1, "Z" 26 and "AA" 27, while an empty text gives 0. The
// result is capped at 2^40, far below the point where multiplying by 26 could overflow, so a
// reference of any length yields a large column number that the column check can judge.
std::int64_t lettersToNumeric(const std::string& letters) {
  std::int64_t value = 0;
  for (char c : letters) {
    value = value * 26 + (c - 'A' + 1);
    if (value > (std::int64_t{1} << 40)) return std::int64_t{1} << 40;
  }
  return value;
}

// Returns the column first, then the row: "ab12" gives {28, 12}. Letters are collected from the
// whole text, and the number is read after skipping as many characters as there were letters, so
// the letters are expected to come first.
std::pair<std::int64_t, std::int64_t> cellCoordsFromCellId(const std::string& id) {
  std::string letters;
  for (char c : id) {
    if (c >= 'A' && c <= 'Z') letters += c;
    if (c >= 'a' && c <= 'z') letters += static_cast<char>(c - 'a' + 'A');
  }
  return {lettersToNumeric(letters), readWholeNumber(std::string_view(id).substr(letters.size()))};
}

XlsxDecoder::XlsxDecoder(std::unique_ptr<ZipArchive> archive)
    : SpreadsheetDecoder(std::move(archive)) {
  // Has to run first: it finds the paths of the styles, shared strings and worksheet parts that
  // the later steps open.
  _parseRelations();
  // The styles part is parsed once and read by each style step in turn.
  std::optional<XmlPart> styles;
  if (_stylesTarget) {
    std::string path = partPath(*_stylesTarget);
    if (auto bytes = _archive->read(path)) styles.emplace(std::move(*bytes), path);
  }
  // Without a styles part the lists stay empty. Text cells then get the default style, but a
  // number with an "s" attribute fails in _addCell, as its format does not exist.
  if (styles) {
    pugi::xml_node root = styles->document().root();
    _parseFormattingIndexes(root);
    _parseNumberFormatting(root);
    // The palette must be ready before the fills, which resolve indexed colours through it, and
    // the fills before the cell styles, which refer to them by number.
    _parseColors(root);
    _parsePatternFills(root);
    _parseCellStyleDefinitions(root);
  }
  // Frees the styles document before the shared strings and worksheets, often the larger parts,
  // are read.
  styles.reset();
  _parseSharedStrings();
  _parseContent();
  // The cells hold their own copies: the shared strings are not needed while the tables are used.
  std::vector<std::string>().swap(_sharedStrings);
}

void XlsxDecoder::_parseRelations() {
  auto bytes = _archive->read("xl/_rels/workbook.xml.rels");
  // With no relationships there are no worksheet targets, and _parseContent passes over the sheets
  // it finds.
  if (!bytes) return;
  XmlPart part(std::move(*bytes), "xl/_rels/workbook.xml.rels");
  for (pugi::xml_node rel : descendants(part.document().root(), "Relationship")) {
    const char* type = rel.attribute("Type").value();
    // Compares the characters, not the pointers, since one side is a std::string. When a type
    // occurs more than once, the last target counts.
    if (type == kStylesType) {
      _stylesTarget = rel.attribute("Target").value();
    } else if (type == kWorksheetType) {
      // Only worksheets need both attributes, because sheets are matched to their part by this id.
      _worksheetTargets[requiredAttribute(rel, "Id")] = requiredAttribute(rel, "Target");
    } else if (type == kSharedStringsType) {
      _sharedStringsTarget = rel.attribute("Target").value();
    }
  }
}

void XlsxDecoder::_parseFormattingIndexes(pugi::xml_node styles) {
  pugi::xml_node cellXfs = firstDescendant(styles, "cellXfs");
  if (!cellXfs) throw SpreadsheetFormatError("The styles part has no cellXfs");
  for (pugi::xml_node xf = cellXfs.child("xf"); xf; xf = xf.next_sibling("xf")) {
    pugi::xml_attribute id = xf.attribute("numFmtId");
    // One entry per "xf", so that a cell's "s" number can be used as the index. An "xf" without a
    // format id is entered as 0 rather than skipped, which would shift all that follow.
    _numFormats.push_back(id ? readWholeNumber(id.value()) : 0);
  }
}

void XlsxDecoder::_parseNumberFormatting(pugi::xml_node styles) {
  pugi::xml_node numFmts = firstDescendant(styles, "numFmts");
  if (!numFmts) return;
  for (pugi::xml_node f = numFmts.child("numFmt"); f; f = f.next_sibling("numFmt")) {
    pugi::xml_attribute id = f.attribute("numFmtId");
    if (!id) continue;
    pugi::xml_attribute code = f.attribute("formatCode");
    // A format without a code is kept as nullopt, and _formattedNumber then goes by its id alone.
    // A repeated id replaces the earlier entry.
    _customNumFormats[readWholeNumber(id.value())] =
        code ? std::optional<std::string>(code.value()) : std::nullopt;
  }
}

void XlsxDecoder::_parseColors(pugi::xml_node styles) {
  if (pugi::xml_node indexed = firstDescendant(styles, "indexedColors")) {
    for (pugi::xml_node c = indexed.child("rgbColor"); c; c = c.next_sibling("rgbColor")) {
      _palette.push_back(c.attribute("rgb").value());
    }
  }
  const auto& defaults = defaultIndexedColors();
  // Afterwards the palette has at least as many entries as the default one; a part without colours
  // of its own gets exactly the defaults.
  if (_palette.size() < defaults.size())
    _palette.insert(_palette.begin(), defaults.begin(), defaults.end());
}

void XlsxDecoder::_parsePatternFills(pugi::xml_node styles) {
  // One entry per fill, so that fill numbers keep pointing at their own fill.
  for (pugi::xml_node fill : descendants(styles, "patternFill")) {
    // A solid fill shows its foreground colour; the background colour only shows through the
    // dots of a pattern.
    if (std::strcmp(fill.attribute("patternType").value(), "solid") == 0) {
      // A solid fill whose foreground gives no colour, for example because it names only a theme
      // colour, goes on to the background below.
      if (auto shown = _colorOf(fill.child("fgColor"))) {
        _fillBackgrounds.push_back(*shown);
        continue;
      }
    }
    pugi::xml_node bg = fill.child("bgColor");
    if (!bg) {
      pugi::xml_attribute type = fill.attribute("patternType");
      // Without a background colour the pattern's name takes the entry. The usual "none" is turned
      // into white by _parseCellStyleDefinitions.
      _fillBackgrounds.push_back(type ? type.value() : "null");
      continue;
    }
    if (auto colour = _colorOf(bg)) {
      _fillBackgrounds.push_back(*colour);
    } else if (pugi::xml_attribute indexed = bg.attribute("indexed")) {
      // An index outside the palette is kept as written.
      _fillBackgrounds.push_back(indexed.value());
    } else {
      _fillBackgrounds.push_back("null");
    }
  }
}

// An "rgb" value wins over an "indexed" one. Returns nullopt for a missing element, an index
// outside the palette, or a colour given in some other way.
std::optional<std::string> XlsxDecoder::_colorOf(pugi::xml_node color) const {
  if (!color) return std::nullopt;
  if (pugi::xml_attribute rgb = color.attribute("rgb")) return std::string(rgb.value());
  const std::string indexed = color.attribute("indexed").value();
  if (StringExtension::isInteger(indexed)) {
    const std::int64_t i = readWholeNumber(indexed);
    if (i >= 0 && static_cast<std::size_t>(i) < _palette.size()) return _palette[i];
  }
  return std::nullopt;
}

void XlsxDecoder::_parseCellStyleDefinitions(pugi::xml_node styles) {
  // Without "cellStyleXfs" no cell styles are defined, and every cell falls back to the default
  // style.
  if (!firstDescendant(styles, "cellStyleXfs")) return;
  pugi::xml_node cellXfs = firstDescendant(styles, "cellXfs");
  for (pugi::xml_node xf = cellXfs.child("xf"); xf; xf = xf.next_sibling("xf")) {
    std::int64_t fill = 0;
    if (pugi::xml_attribute a = xf.attribute("fillId")) {
      std::string text = trimUnicodeWhiteSpace(a.value());
      if (StringExtension::isInteger(text)) {
        fill = readWholeNumber(text);
      } else {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // A fill id that is not a whole number is read as a truth value: "true" means fill 1,
        // anything else fill 0.
        fill = text == "true" ? 1 : 0;
      }
    }
    std::string background = "FFFFFFFF";
    // The number is looked up among the fills first and, when it lies past them, in the palette.
    // With 3 fills, 2 takes the last fill and 5 takes palette entry 5. A number outside both
    // leaves white.
    if (fill >= 0 && static_cast<std::size_t>(fill) < _fillBackgrounds.size()) {
      background = _fillBackgrounds[fill];
    } else if (fill >= 0 && static_cast<std::size_t>(fill) < _palette.size()) {
      background = _palette[fill];
    }
    // Catches the pattern name "none" as well as the index that _parsePatternFills kept as written
    // because the palette had no such entry.
    if (background == "none" || background.empty() || StringExtension::isInteger(background)) {
      background = "FFFFFFFF";
    }
    _cellStyles.push_back(
        Style{.align = "left", .fontColor = "FF000000", .backgroundColor = background});
  }
}

void XlsxDecoder::_parseSharedStrings() {
  if (!_sharedStringsTarget) return;
  std::string path = partPath(*_sharedStringsTarget);
  auto bytes = _archive->read(path);
  if (!bytes) return;
  // Most parts are plain and are read without a document tree, after the same checks.
  if (isUtf8Text(*bytes)) {
    checkXmlMarkup(bytes->data(), bytes->size(), path);
    // The plain reader expects markup or white space at the start, so a byte order mark is stepped
    // over.
    const std::size_t offset = bytes->compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (readPlainSharedStrings(std::string_view(*bytes).substr(offset), _sharedStrings)) return;
    // Drops what the plain reader had added before it gave up; otherwise the strings read below
    // would start at the wrong index.
    _sharedStrings.clear();
  }
  // The bytes are given away only now, since the plain reader above needed them intact.
  XmlPart part(std::move(*bytes), path, /*embedText=*/true);
  walkDescendants(part.document().root(), "si", [this](pugi::xml_node si) {
    _sharedStrings.push_back(joinedTexts(si));
    return true;
  });
}

void XlsxDecoder::_parseContent() {
  auto bytes = _archive->read("xl/workbook.xml");
  XmlPart workbook(std::move(*bytes), "xl/workbook.xml");
  // The sheet that read each worksheet part: a part is read once, so that a small workbook of
  // many sheets naming one large part cannot have it unpacked and parsed again for each.
  std::unordered_map<std::string, std::string> readBy;
  for (pugi::xml_node sheet : descendants(workbook.document().root(), "sheet")) {
    std::string name = trimUnicodeWhiteSpace(requiredAttribute(sheet, "name"));
    pugi::xml_attribute id = namespacedAttribute(sheet, "id", kRelationships);
    if (!id) throw SpreadsheetFormatError("Sheet '" + name + "' has no relationship id");
    auto target = _worksheetTargets.find(id.value());
    // Chart sheets and other parts that are not worksheets hold no cells to read.
    if (target == _worksheetTargets.end()) continue;
    const std::string path = partPath(target->second);
    // The key is the resolved path, so the targets "/xl/a.xml" and "a.xml" count as the same part.
    // A single emplace both looks the path up and records it, and on a clash yields the sheet that
    // came first.
    if (const auto [first, added] = readBy.emplace(path, name); !added) {
      throw SpreadsheetLimitError("Sheets '" + first->second + "' and '" + name +
                                  "' name the same worksheet part '" + path +
                                  "'; this reader reads each part once");
    }
    _parseTable(sheet, name, target->second);
  }
}

void XlsxDecoder::_parseTable(pugi::xml_node, const std::string& name, const std::string& target) {
  // The table is entered under its name before any row is read, and the callbacks below fill it
  // through this reference.
  SpreadsheetTable& table = _tables.set(name, SpreadsheetTable{});
  const std::string path = partPath(target);
  auto bytes = _archive->read(path);
  if (!bytes) throw SpreadsheetFormatError("The worksheet part '" + path + "' is missing");
  forEachWorksheetRow(
      std::move(*bytes), path, [&](pugi::xml_node row) { _parseRow(row, table, name); },
      [&](const PlainRow& row) { _parsePlainRow(row, table, name); },
      [&](std::size_t rows) {
        // Room for the rows at once: a long row list is not copied each time it grows.
        rows = std::min(rows, kMaxRows);
        // Rows and their styles are two lists that grow in step, so both get the same room.
        table.rows.reserve(rows);
        table.styles.reserve(rows);
      });
  // Has to wait until all rows are in, since a later row may be wider than those before it.
  _normalizeTable(table);
}

// Brings a parsed row to the same cell fields that the plain reader delivers, then follows the
// same path as _parsePlainRow.
void XlsxDecoder::_parseRow(pugi::xml_node row, SpreadsheetTable& table, const std::string& name) {
  std::vector<std::string> values;
  std::vector<Style> styles;
  // Rows of a sheet are mostly alike in length.
  values.reserve(table.maxCols);
  styles.reserve(table.maxCols);
  bool filled = false;
  // Declared outside the branches below, so that the texts a cell refers to still exist when
  // _addCell copies them.
  std::string value, inlineText;
  for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
    // The first "r", "t" and "s" attributes, found in one pass over the cell's attributes.
    CellFields cell;
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
      const char* n = a.name();
      // Only one-letter names matter. Testing for an empty name first keeps n[1] within the text.
      if (n[0] == 0 || n[1] != 0) continue;
      if (n[0] == 'r' && !cell.hasR) cell.r = a.value(), cell.hasR = true;
      if (n[0] == 't' && !cell.hasT) cell.t = a.value(), cell.hasT = true;
      if (n[0] == 's' && !cell.hasS) cell.s = a.value(), cell.hasS = true;
    }
    // The first text of an element is embedded as its value and is no child, so a cell holding
    // only white space counts as having no content.
    cell.hasContent = static_cast<bool>(c.first_child());
    if (cell.t == "inlineStr") {
      // Every run of a rich inline string, like a shared string.
      pugi::xml_node is = c.child("is");
      // Without an "is" element, the "t" elements found anywhere in the cell are taken.
      inlineText = is ? joinedTexts(is) : joinedTexts(c);
      cell.inlineText = inlineText;
    } else if (pugi::xml_node v = c.child("v")) {
      value = parseValue(v);
      cell.hasV = true;
      cell.value = value;
    }
    // The call stands on the left of || because it must run for every cell; the other way round,
    // cells after the first filled one would be skipped.
    filled = _addCell(cell, values, styles, table, name) || filled;
  }
  // A null pointer stands for a missing attribute, which _addRow rejects; an empty one is passed
  // on as text.
  pugi::xml_attribute r = row.attribute("r");
  _addRow(r ? r.value() : nullptr, std::move(values), std::move(styles), filled, table, name);
}

void XlsxDecoder::_parsePlainRow(const PlainRow& row, SpreadsheetTable& table,
                                 const std::string& name) {
  std::vector<std::string> values;
  std::vector<Style> styles;
  values.reserve(table.maxCols);
  styles.reserve(table.maxCols);
  bool filled = false;
  for (std::size_t i = 0; i < row.cellCount; ++i) {
    filled = _addCell(row.cells[i], values, styles, table, name) || filled;
  }
  // The view points into the part and has no terminating zero, which _addRow's plain pointer
  // needs.
  const std::string r(row.r);
  _addRow(row.hasR ? r.c_str() : nullptr, std::move(values), std::move(styles), filled, table,
          name);
}

void XlsxDecoder::_addRow(const char* r, std::vector<std::string> values, std::vector<Style> styles,
                          bool filled, SpreadsheetTable& table, const std::string& name) {
  if (!r) {
    throw SpreadsheetFormatError("Element 'row' lacks the attribute 'r'");
  }
  const std::int64_t number = readWholeNumber(r);
  // A row without values still counts as one cell, so that long runs of empty rows add to the
  // total too.
  _addCells(std::max<std::size_t>(1, values.size()));
  if (filled) {
    // Fills the gap before a row that lies further on: with 2 rows so far, a filled row 5 extends
    // the list to 4 and is added as the fifth. A number that is not ahead of the list opens no
    // gap, and the row goes to the end.
    if (number - 1 > static_cast<std::int64_t>(table.rows.size())) {
      // Checked before the resize, so that a huge row number is refused before memory is taken for
      // it. Clamping to one past the limit is enough for the check to see the excess.
      _checkRows(name, static_cast<std::size_t>(std::min<std::int64_t>(number, kMaxRows + 1)));
      table.rows.resize(number - 1);
      table.styles.resize(number - 1);
    }
    _checkRows(name, table.rows.size() + 1);
    table.rows.push_back(std::move(values));
    table.styles.push_back(std::move(styles));
  } else {
    _checkRows(name, table.rows.size() + 1);
    // A row without a filled cell is added as an empty one, whatever its number and cells; a gap
    // before it is made up when the next filled row arrives.
    table.rows.emplace_back();
    table.styles.emplace_back();
  }
  _countFilledRow(table, filled);
}

bool XlsxDecoder::_addCell(const CellFields& cell, std::vector<std::string>& values,
                           std::vector<Style>& styles, SpreadsheetTable& table,
                           const std::string& name) {
  if (!cell.hasR) throw SpreadsheetFormatError("Element 'c' lacks the attribute 'r'");
  const std::int64_t column = cellColumn(cell.r);
  // Skipped columns are filled with empty texts in the default style: after one value, cell "D1"
  // is column 4, so the list grows to 3 and D lands at index 3. The limit is checked before the
  // list grows.
  if (column - 1 > static_cast<std::int64_t>(values.size())) {
    _checkColumns(name, static_cast<std::size_t>(column - 1));
    values.resize(column - 1);
    styles.resize(column - 1, Style::defaultStyle());
  }
  // Comes after the gap was filled, so an empty cell still widens the row up to the column before
  // it, though it adds no entry of its own.
  if (!cell.hasContent) return false;

  const std::string_view type = cell.t;
  std::string text;
  bool filled = true;
  if (type == "inlineStr") {
    text = cell.inlineText;
  } else if (!cell.hasV) {
    // A formula without a cached result, or an empty element: no value.
    filled = false;
  } else if (type == "s") {
    // The value is a position in the shared strings, counted from 0.
    const std::int64_t index = readWholeNumber(cell.value);
    if (index < 0 || static_cast<std::size_t>(index) >= _sharedStrings.size()) {
      throw RangeError("Shared string " + std::to_string(index) + " does not exist (" +
                       std::to_string(_sharedStrings.size()) + " shared strings)");
    }
    // Counted before the copy is made: many cells may name one long string, so the texts can grow
    // far beyond the size of the file.
    _addTextBytes(_sharedStrings[index].size());
    text = _sharedStrings[index];
  } else if (type == "b") {
    // Only "1" means true; any other text gives false.
    text = cellValueText(cell.value == "1");
  } else if (type == "e" || type == "str") {
    text = cell.value;
  } else if (!cell.hasS) {
    text = numberText(cell.value);
  } else {
    const std::int64_t index = readWholeNumber(cell.s);
    // An unknown format is an error here, because the number could not be read as intended. The
    // style lookup further down falls back to the default instead.
    if (index < 0 || static_cast<std::size_t>(index) >= _numFormats.size()) {
      throw RangeError("Cell format " + std::to_string(index) + " does not exist (" +
                       std::to_string(_numFormats.size()) + " cell formats)");
    }
    text =
        cellValueText(_formattedNumber(std::string(cell.value), static_cast<std::size_t>(index)));
  }
  _checkColumns(name, values.size() + 1);
  // Reached also when `filled` is false: an empty text then holds the cell's place and carries its
  // style.
  values.push_back(std::move(text));

  // A format number without a cell style keeps its place with the default style.
  std::size_t styleIndex = _cellStyles.size();
  // The index starts one past the last style, which selects the default. A missing or negative "s"
  // leaves it there.
  if (cell.hasS) {
    const std::int64_t index = readWholeNumber(cell.s);
    if (index >= 0) styleIndex = static_cast<std::size_t>(index);
  }
  styles.push_back(styleIndex < _cellStyles.size() ? _cellStyles[styleIndex]
                                                   : Style::defaultStyle());
  _countFilledColumn(table, values.size(), filled);
  return filled;
}

// Expects an index below _numFormats.size(), which _addCell has checked. A custom code is tried
// first; one that is not recognised falls through to the switch with its own id, where an id not
// listed gives a plain number.
CellValue XlsxDecoder::_formattedNumber(const std::string& text, std::size_t styleIndex) const {
  std::int64_t formatId = _numFormats[styleIndex];
  auto custom = _customNumFormats.find(formatId);
  if (custom != _customNumFormats.end() && custom->second) {
    const std::string& code = *custom->second;
    if (code == "General") return readNumber(text);
    if (code == "0.0") {
      const double real = asDouble(readNumber(text));
      const std::string decimal = formatDouble(real);
      // A whole number loses its decimals and is returned as text, "3.0" becoming "3"; a value
      // such as 2.5 stays a number.
      if (decimal.size() >= 2 && decimal.compare(decimal.size() - 2, 2, ".0") == 0) {
        return decimal.substr(0, decimal.size() - 2);
      }
      return real;
    }
    if (code == "@") return text;
    if (code == "dd/mm/yy" || code == "dd/mm/yyyy") {
      // Borrows an id of the switch below, so that the custom code is handled like the built-in
      // date format.
      formatId = 14;
    } else if (code == "hh:mm:ss") {
      formatId = 18;
    } else if (code.find("#0") != std::string::npos) {
      return readNumber(text);
    }
  }
  switch (formatId) {
    case 14:
    case 15:
    case 16:
    case 17:
    case 22:
      // Serial 1.5 is 129600000 milliseconds after 1899-12-30, which is noon on 1899-12-31.
      return formatIsoMillis(kSerialEpochMillis + serialMillis(text));
    case 18:
    case 19:
    case 20:
    case 21:
    case 45:
    case 46:
    case 47:
      // Times are passed on without the epoch: 0.75 gives 64800000 milliseconds, or 18 hours.
      return formatTimeOfDay(serialMillis(text));
    default:
      return readNumber(text);
  }
}

}  // namespace vx
