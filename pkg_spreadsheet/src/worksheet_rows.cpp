#include "worksheet_rows.hpp"

#include <emmintrin.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "plain_markup.hpp"
#include "xml_part.hpp"

namespace vx {

namespace {

constexpr std::size_t kSliceBytes = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t{2} << 20;
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;

// Position just past `close` from `from`, or npos.
std::size_t skipPast(const std::string& text, std::size_t from, const char* close) {
  const std::size_t at = text.find(close, from);
  return at == std::string::npos ? at : at + std::strlen(close);
}

// The position just past the '>' that closes the tag starting at `at` (quotes respected).
std::size_t tagEnd(const std::string& text, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string::npos;
}

// Where the rows are cut into slices: just past the first row end at least kSliceBytes after the
// previous cut, as the search for each slice's end would find them. They are found on the way to
// the end of sheetData, so that the rows are searched once. `exact` turns false when a row's end
// tag holds a '<' (inside quotes): the two searches could then see different tags.
struct SliceCuts {
  std::size_t lastCut = 0;
  std::vector<std::size_t> cuts;
  bool exact = true;

  void rowEnd(const std::string& text, std::size_t close) {
    if (!exact) return;
    const std::size_t after = tagEnd(text, close);
    if (after == std::string::npos ||
        std::memchr(text.data() + close + 1, '<', after - close - 1)) {
      exact = false;
      return;
    }
    if (after - lastCut >= kSliceBytes) {
      cuts.push_back(after);
      lastCut = after;
    }
  }
};

bool endsName(char c) { return std::strchr(" \t\r\n/>", c) != nullptr; }

// The position of the tag `name` ("<sheetData", "</row") at or after `from`, outside comments,
// CDATA sections and processing instructions, and followed by a character that ends a name.
// With `rows`, each "</row" tag on the way is handed to it.
std::size_t findTag(const std::string& text, std::size_t from, std::size_t end, const char* name,
                    SliceCuts* rows = nullptr) {
  const std::size_t length = std::strlen(name);
  std::size_t i = from;
  const char* data = text.data();
  while (i < end) {
    // Tags are a few bytes apart in a worksheet: a plain loop finds the next one sooner than a
    // library call set up for long runs.
    while (i < end && data[i] != '<') ++i;
    if (i == end) return std::string::npos;
    // Most tags are told apart by the character after '<', without a comparison.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const char third = i + 2 < text.size() ? text[i + 2] : '\0';
    if (next == '!' && text.compare(i, 4, "<!--") == 0) {
      i = skipPast(text, i + 4, "-->");
    } else if (next == '!' && text.compare(i, 9, "<![CDATA[") == 0) {
      i = skipPast(text, i + 9, "]]>");
    } else if (next == '?') {
      i = skipPast(text, i + 2, "?>");
    } else if (next == name[1] && third == name[2] && text.compare(i, length, name) == 0 &&
               i + length < end && endsName(text[i + length])) {
      return i;
    } else {
      if (rows && next == '/' && third == 'r' && text.compare(i, 5, "</row") == 0 && i + 5 < end &&
          endsName(text[i + 5])) {
        rows->rowEnd(text, i);
      }
      ++i;
    }
    if (i == std::string::npos) return i;
  }
  return std::string::npos;
}

// Position of the first `needle` in [from, end) that a name-ending character follows, or npos.
std::size_t findName(const std::string& text, std::size_t from, std::size_t end,
                     std::string_view needle) {
  while (from < end) {
    const void* at = memmem(text.data() + from, end - from, needle.data(), needle.size());
    if (!at) return std::string::npos;
    const std::size_t i = static_cast<const char*>(at) - text.data();
    if (i + needle.size() < text.size() && endsName(text[i + needle.size()])) return i;
    from = i + 1;
  }
  return std::string::npos;
}

// Whether [from, end) holds "<!" or "<?": the start of a comment, CDATA section, declaration or
// processing instruction. Sixteen bytes at a time: this looks at every byte of the rows.
bool hasMarkupDeclaration(const std::string& text, std::size_t from, std::size_t end) {
  const char* p = text.data() + from;
  const char* last = text.data() + end;
  const __m128i lt = _mm_set1_epi8('<'), bang = _mm_set1_epi8('!'), query = _mm_set1_epi8('?');
  for (; last - p >= 17; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i opens =
        _mm_and_si128(_mm_cmpeq_epi8(here, lt),
                      _mm_or_si128(_mm_cmpeq_epi8(next, bang), _mm_cmpeq_epi8(next, query)));
    if (_mm_movemask_epi8(opens) != 0) return true;
  }
  for (; p + 1 < last; ++p) {
    if (p[0] == '<' && (p[1] == '!' || p[1] == '?')) return true;
  }
  return false;
}

// Just past the first row end tag that ends at least kSliceBytes after `pos`, looked for from
// a little before that point, or `end`. Only for rows without comments, CDATA sections or
// processing instructions, where every "</row" is a tag.
std::size_t quickCut(const std::string& text, std::size_t pos, std::size_t end) {
  if (end - pos <= kSliceBytes) return end;
  const std::size_t close = findName(text, pos + kSliceBytes - 6, end, "</row");
  if (close == std::string::npos) return end;
  const std::size_t after = tagEnd(text, close);
  return after == std::string::npos || after > end ? end : after;
}

[[noreturn]] void fail(const std::string& partName, const std::string& what) {
  throw SpreadsheetFormatError("XML part '" + partName + "' " + what);
}

// Parses text whose markup is already counted.
void parse(pugi::xml_document& doc, char* data, std::size_t size, unsigned options,
           const std::string& partName) {
  pugi::xml_parse_result result = doc.load_buffer_inplace(data, size, options, pugi::encoding_utf8);
  if (!result) {
    fail(partName, std::string("is not well-formed: ") + result.description());
  }
}

void load(pugi::xml_document& doc, char* data, std::size_t size, unsigned options,
          const std::string& partName) {
  checkXmlMarkup(data, size, partName);
  parse(doc, data, size, options, partName);
}

// Hands the whole blocks of `block` bytes in [begin, end) back to the system and says where they
// end. The part's rows there are read and are never looked at again, so a large sheet's text does
// not stay resident while its table grows. A large part sits on huge pages, handed back in whole
// 2 MiB blocks so that the system does not split a page; a smaller one in pages. The range lies
// inside the text's own allocation; a page read again would just read as zeros.
const char* releasePages(const char* begin, const char* end, std::uintptr_t block) {
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + block - 1) & ~(block - 1);
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(block - 1);
  if (to <= from) return begin;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  return reinterpret_cast<const char*>(to);
}

// Reads a slice of rows in the plain form (no white space inside a cell either), or says it is
// not in that form.
class PlainRowScanner : private PlainMarkup {
 public:
  static constexpr std::size_t kMaxPlainCells = SpreadsheetDecoder::kMaxColumns;

  PlainRowScanner(const char* begin, const char* end) : PlainMarkup(begin, end) {}

  // True when the whole slice is plain rows; `rows` and `cells` then hold them.
  bool scan(std::vector<PlainRow>& rows, std::vector<PlainCell>& cells) {
    rows.clear();
    cells.clear();
    // Room for cells of some sixteen bytes and rows of some hundred, so that the lists are not
    // copied as they grow while the first slice is read.
    const std::size_t bytes = std::min<std::size_t>(end_ - p_, 2 * kSliceBytes);
    cells.reserve(bytes / 16);
    rows.reserve(bytes / 128);
    std::vector<std::size_t> firstCells;
    firstCells.reserve(bytes / 128);
    for (;;) {
      skipSpace();
      if (p_ == end_) break;
      if (!open("row")) return false;
      PlainRow row;
      bool empty = false;
      const bool plain = attributes(
          [&row](std::string_view name, std::string_view value) {
            if (name == "r" && !row.hasR) row.r = value, row.hasR = true;
          },
          empty);
      if (!plain) return false;
      firstCells.push_back(cells.size());
      if (!empty) {
        for (;;) {
          skipSpace();
          if (close("row")) break;
          // A row past the column limit is left to the parser, which reads it into the error
          // it always gave; the cells of a slice stay few.
          if (!open("c") || cells.size() - firstCells.back() == kMaxPlainCells) return false;
          cells.emplace_back();
          if (!cell(cells.back())) return false;
        }
      }
      row.cellCount = cells.size() - firstCells.back();
      rows.push_back(row);
    }
    // The cells are placed once they no longer move.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].cells = cells.data() + firstCells[i];
    return true;
  }

 private:
  // A cell past its "<c".
  bool cell(PlainCell& c) {
    bool empty = false;
    const bool plain = attributes(
        [&c](std::string_view name, std::string_view value) {
          if (name.size() != 1) return;
          if (name[0] == 'r' && !c.hasR) c.r = value, c.hasR = true;
          if (name[0] == 't' && !c.hasT) c.t = value, c.hasT = true;
          if (name[0] == 's' && !c.hasS) c.s = value, c.hasS = true;
        },
        empty);
    if (!plain) return false;
    if (empty) return true;
    bool formula = false, inlineString = false;
    for (;;) {
      if (close("c")) return true;
      std::string_view ignored;
      if (open("f")) {
        if (formula || c.hasV || inlineString || !textElement("f", ignored)) return false;
        formula = true;
      } else if (open("v")) {
        if (c.hasV || inlineString || !textElement("v", c.value)) return false;
        c.hasV = true;
      } else if (open("is")) {
        if (c.hasV || inlineString || !skipAttributes(empty) || empty) return false;
        if (!open("t") || !textElement("t", c.inlineText) || !close("is")) return false;
        inlineString = true;
      } else {
        return false;
      }
      c.hasContent = true;
    }
  }
};

}  // namespace

void forEachWorksheetRow(std::string text, const std::string& partName,
                         const std::function<void(pugi::xml_node)>& onRow,
                         const std::function<void(const PlainRow&)>& onPlainRow,
                         const std::function<void(std::size_t)>& onRowsExpected) {
  if (!isUtf8Text(text)) fail(partName, "is not UTF-8");
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  // Cut the rows out of the part: [innerStart, innerEnd) holds the content of sheetData.
  std::size_t innerStart = std::string::npos, innerEnd = std::string::npos;
  SliceCuts rows;
  bool quick = false;
  const std::size_t open = findTag(text, 0, text.size(), "<sheetData");
  if (open != std::string::npos) {
    const std::size_t afterOpen = tagEnd(text, open);
    if (afterOpen != std::string::npos && text[afterOpen - 2] != '/') {
      rows.lastCut = afterOpen;
      // Rows without comments, CDATA sections or processing instructions are not searched
      // ahead: their end tag is the first one, and slices are cut as they are read.
      std::size_t close = findName(text, afterOpen, text.size(), "</sheetData");
      quick = close != std::string::npos && !hasMarkupDeclaration(text, afterOpen, close);
      if (quick) {
        rows.exact = false;
      } else {
        close = findTag(text, afterOpen, text.size(), "</sheetData", &rows);
      }
      if (close != std::string::npos) {
        innerStart = afterOpen;
        innerEnd = close;
      }
    }
  }

  // The part without its rows: a document of its own, checked for its structure.
  {
    std::string skeleton =
        innerStart == std::string::npos ? text : text.substr(0, innerStart) + text.substr(innerEnd);
    pugi::xml_document doc;
    load(doc, skeleton.data(), skeleton.size(), kParseOptions, partName);
    pugi::xml_node worksheet = doc.document_element();
    if (std::strcmp(worksheet.name(), "worksheet") != 0) {
      worksheet = firstDescendant(doc, "worksheet");
    }
    pugi::xml_node sheetData = worksheet.child("sheetData");
    if (!worksheet || !sheetData) fail(partName, "has no worksheet with sheetData");
    if (innerStart == std::string::npos) return;
  }

  // The rows, a slice of whole rows at a time.
  pugi::xml_document doc;
  std::vector<PlainRow> plainRows;
  std::vector<PlainCell> plainCells;
  std::size_t pos = innerStart;
  std::size_t nextCut = 0;
  const char* released = text.data() + innerStart;
  // As the archive unpacks an entry: onto huge pages from 8 MiB.
  const std::uintptr_t block = text.size() >= kHugePageBytes * 4
                                   ? kHugePageBytes
                                   : static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The end of the slice from `pos` as the rows were searched ahead, or as a search from `pos`.
  auto exactCut = [&](std::size_t pos) {
    std::size_t end = innerEnd;
    std::size_t search = rows.exact ? innerEnd : pos;
    if (rows.exact && nextCut < rows.cuts.size()) end = rows.cuts[nextCut++];
    while (search < innerEnd) {
      const std::size_t close = findTag(text, search, innerEnd, "</row");
      if (close == std::string::npos) break;
      const std::size_t after = tagEnd(text, close);
      if (after == std::string::npos || after > innerEnd) break;
      search = after;
      if (after - pos >= kSliceBytes) {
        end = after;
        break;
      }
    }
    return end;
  };
  while (pos < innerEnd) {
    std::size_t end = quick ? quickCut(text, pos, innerEnd) : exactCut(pos);
    char* slice = text.data() + pos;
    // A slice shorter than the markup limit cannot hold more tags and attributes than it; most
    // slices are, and are then not counted.
    if (end - pos > kMaxXmlMarkup) checkXmlMarkup(slice, end - pos, partName);
    std::size_t sliceRows = 0;
    if (PlainRowScanner(slice, slice + (end - pos)).scan(plainRows, plainCells)) {
      for (const PlainRow& row : plainRows) onPlainRow(row);
      sliceRows = plainRows.size();
    } else {
      if (quick) {
        // A cut found without reading the rows may lie inside a tag: the parser gets the slice
        // the search from `pos` finds.
        end = exactCut(pos);
        if (end - pos > kMaxXmlMarkup) checkXmlMarkup(slice, end - pos, partName);
      }
      parse(doc, slice, end - pos, kParseOptions | pugi::parse_fragment, partName);
      for (pugi::xml_node row = doc.child("row"); row; row = row.next_sibling("row")) {
        onRow(row);
        ++sliceRows;
      }
      doc.reset();
    }
    if (pos == innerStart && end < innerEnd && onRowsExpected) {
      // The rows to come, as dense as the first slice's and a sixteenth more, within what the
      // bytes can hold ("<row r="1"/>" being the least).
      const double perByte = static_cast<double>(sliceRows) / static_cast<double>(end - pos);
      const std::size_t left = innerEnd - end;
      onRowsExpected(sliceRows + std::min<std::size_t>(left / 12, perByte * left * 17 / 16));
    }
    released = releasePages(released, text.data() + end, block);
    pos = end;
  }
}

}  // namespace vx
