#include "pkg_spreadsheet/spreadsheet.hpp"

#include <algorithm>
#include <system_error>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/input_file.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/csv.hpp"
#include "pkg_spreadsheet/spreadsheet_decoder.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"
#include "xml_part.hpp"

namespace vx {

namespace {

std::string extensionOf(const std::filesystem::path& file) {
  return StringExtension::toLowerAscii(FileExtension::getExtension(file));
}

// The file's bytes, read only from a regular file and within the reader's size limit; a file past
// the limit is refused as every other limit of the reader is.
std::string readBytes(const std::filesystem::path& file) {
  try {
    return InputFile::read(file, Spreadsheet::kMaxFileBytes);
  } catch (const InputFile::Error& e) {
    if (e.problem() != InputFile::Error::Problem::tooLarge) throw;
    throw SpreadsheetLimitError("The file is larger than " +
                                std::to_string(Spreadsheet::kMaxFileBytes) +
                                " bytes, the limit of this reader");
  }
}

std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Line breaks and tabs become markers of five or six bytes in the sheets: the text limit holds for
// the text the sheets will hold, counted before any of it is made.
void countSheetText(const SheetRows& rows, std::size_t& total) {
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      total += isPlainCell(cell) ? cell.size() : markedSize(cell);
      if (total > SpreadsheetDecoder::kMaxTextBytes) {
        throw SpreadsheetLimitError(
            "The file's cells hold more than " + std::to_string(SpreadsheetDecoder::kMaxTextBytes) +
            " bytes of text, line breaks and tabs written as markers, the limit of this reader");
      }
    }
  }
}

bool fits(const std::vector<std::vector<std::string>>& rows) {
  return !rows.empty() && rows.front().size() != 1;
}

}  // namespace

std::string decodeText(std::string bytes) {
  if (!StringExtension::isValidUtf8(bytes)) return latin1ToUtf8(bytes);
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return bytes;
}

std::vector<std::string> readTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  forEachTextLine(decodeText(bytes), [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

Spreadsheet::Spreadsheet(std::optional<std::filesystem::path> file) : file(std::move(file)) {
  if (!this->file) return;
  const std::string extension = extensionOf(*this->file);
  const auto& supported = getSupportedFileExtensions();
  if (std::find(supported.begin(), supported.end(), extension) == supported.end()) {
    // The file is named as every read error names it: a file without an extension shows
    // only the dot, and the name says which file that is.
    throw UnsupportedError("'" + this->file->string() + "': Unhandled format '." + extension +
                           "'.");
  }
}

const std::vector<std::string>& Spreadsheet::getSupportedFileExtensions() {
  static const std::vector<std::string> extensions = {"xlsx", "xlsm", "ods", "csv", "tsv"};
  return extensions;
}

Spreadsheet& Spreadsheet::readSync() {
  if (!file) {
    throw StateError("Spreadsheet was not constructed from a file so read() is not possible.");
  }
  const std::string extension = extensionOf(*file);
  std::vector<std::pair<std::string, Sheet>> read;
  if (extension == "xlsx" || extension == "xlsm" || extension == "ods" || extension == "csv" ||
      extension == "tsv") {
    read = _readNamingFile(extension);
  } else if (extension == "xls") {
    throw UnsupportedError("'" + file->string() + "': Obsolete format '" + extension +
                           "', please use xlsx, ods, csv or tsv.");
  } else {
    throw UnsupportedError("'" + file->string() + "': Unhandled format '." + extension + "'.");
  }
  for (auto& [name, sheet] : read) sheets.set(name, std::move(sheet));
  return *this;
}

std::future<Spreadsheet*> Spreadsheet::read() {
  std::promise<Spreadsheet*> promise;
  try {
    promise.set_value(&readSync());
  } catch (...) {
    promise.set_exception(std::current_exception());
  }
  return promise.get_future();
}

std::vector<std::pair<std::string, Sheet>> Spreadsheet::_readNamingFile(
    const std::string& extension) const {
  // Every error of the read names the file (and, for text files, the line), keeping its kind.
  const std::string name = "'" + file->string() + "'";
  try {
    return extension == "csv" || extension == "tsv" ? _readText(extension) : _readArchive();
  } catch (const std::system_error&) {
    throw;  // the file system's errors name the file already
  } catch (const CsvFormatError& e) {
    throw CsvFormatError(
        e.kind, e.line,
        name + (e.line ? ", line " + std::to_string(e.line) : std::string()) + ": " + e.what());
  } catch (const SpreadsheetLimitError& e) {
    throw SpreadsheetLimitError(name + ": " + e.what());
  } catch (const SpreadsheetFormatError& e) {
    throw SpreadsheetFormatError(name + ": " + e.what(), e.table, e.attribute);
  } catch (const FormatException& e) {
    throw FormatException(name + ": " + e.what());
  } catch (const RangeError& e) {
    throw RangeError(name + ": " + e.what());
  } catch (const UnsupportedError& e) {
    throw UnsupportedError(name + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw SpreadsheetLimitError(name + ": not enough memory to read the file");
  }
}

std::vector<std::pair<std::string, Sheet>> Spreadsheet::_readText(
    const std::string& extension) const {
  std::string text = decodeText(readBytes(*file));
  std::vector<std::vector<std::string>> rows;
  if (StringExtension::equalsIgnoreCase(extension, "tsv")) {
    rows = CSV::tab.parseText(text);
  } else {
    // The first dialect that reads the whole file and finds more than one cell in its first
    // row. A file that only the last dialect reads, as one column, while an earlier one found a
    // broken record (a stray quote), is that error: its one column would be raw lines. Of the
    // dialects' errors the one found furthest into the file is told: that dialect read the most
    // records, so it is the file's, and its line is where the broken record starts. A dialect
    // that finds more cells than the limit (commas in the cells of a tab-separated file) gives
    // way to the next; when none reads the file, the file is too large.
    const CSV* dialects[] = {&CSV::comma, &CSV::semicolon, &CSV::tab};
    std::optional<CsvFormatError> furthestError;
    std::optional<SpreadsheetLimitError> limitError;
    for (const CSV* dialect : dialects) {
      try {
        rows = dialect->parseText(text);
      } catch (const CsvFormatError& e) {
        if (!furthestError || e.line > furthestError->line) furthestError = e;
        if (dialect != &CSV::tab) continue;
        if (limitError) throw *limitError;
        throw *furthestError;
      } catch (const SpreadsheetLimitError& e) {
        if (dialect == &CSV::tab) throw;
        limitError = e;
        continue;
      }
      if (fits(rows)) break;
      if (dialect != &CSV::tab) continue;
      if (limitError) throw *limitError;
      if (furthestError) throw *furthestError;
    }
  }
  std::string().swap(text);
  std::size_t textBytes = 0;
  countSheetText(rows, textBytes);
  SheetArgs args;
  args.data = std::move(rows);
  args.style.reserve(args.data.size());
  for (const auto& row : args.data) args.style.emplace_back(row.size(), Style::defaultStyle());
  std::vector<std::pair<std::string, Sheet>> result;
  result.emplace_back("Sheet1", Sheet(std::move(args)));
  return result;
}

std::vector<std::pair<std::string, Sheet>> Spreadsheet::_readArchive() const {
  std::unique_ptr<SpreadsheetDecoder> decoder = SpreadsheetDecoder::decodeBytes(readBytes(*file));
  std::size_t textBytes = 0;
  for (auto& [name, table] : decoder->tables()) countSheetText(table.rows, textBytes);
  std::vector<std::pair<std::string, Sheet>> result;
  for (auto& [name, table] : decoder->tables()) {
    // The decoded texts and styles are the sheet's own.
    SheetArgs args;
    args.data = std::move(table.rows);
    args.style = std::move(table.styles);
    result.emplace_back(name, Sheet(std::move(args)));
  }
  return result;
}

Sheet& Spreadsheet::getSheet(const std::string& name) {
  if (Sheet* sheet = sheets.find(name)) return *sheet;
  return detached_.emplace_back();
}

const Sheet& Spreadsheet::getFirstSheet() const {
  return sheets.empty() ? Sheet::zero() : sheets.begin()->second;
}

OrderedTextSet Spreadsheet::getMissingHeaders(const std::vector<std::string>& required,
                                              const std::vector<std::string>& present) {
  OrderedTextSet missing;
  for (const auto& name : required) {
    if (std::find(present.begin(), present.end(), name) == present.end()) missing.add(name);
  }
  return missing;
}

}  // namespace vx
