#include "pkg_spreadsheet/spreadsheet.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "pkg_core/file_extension.hpp"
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

std::string readBytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                            "Cannot read file '" + file.string() + "'");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::system_error(errno, std::generic_category(),
                            "Cannot open file '" + file.string() + "'");
  }
  std::string bytes;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
  }
  if (in.bad()) {
    throw std::system_error(errno, std::generic_category(),
                            "Cannot read file '" + file.string() + "'");
  }
  return bytes;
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

bool fits(const std::vector<std::vector<std::string>>& rows) {
  return !rows.empty() && rows.front().size() != 1;
}

}  // namespace

std::vector<std::string> readTextLines(const std::string& bytes) {
  std::string text;
  if (StringExtension::isValidUtf8(bytes)) {
    text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  } else {
    text = latin1ToUtf8(bytes);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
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
  const std::vector<std::string> lines = readTextLines(readBytes(*file));
  std::vector<std::vector<std::string>> rows;
  if (StringExtension::equalsIgnoreCase(extension, "tsv")) {
    rows = CSV::tab.parseLines(lines);
  } else {
    // The first dialect that reads the whole file and finds more than one cell in its first
    // row. A file that only the last dialect reads, as one column, while an earlier one found a
    // broken record (a stray quote), is that error: its one column would be raw lines. Of the
    // dialects' errors the one found furthest into the file is told: that dialect read the most
    // records, so it is the file's, and its line is where the broken record starts.
    const CSV* dialects[] = {&CSV::comma, &CSV::semicolon, &CSV::tab};
    std::optional<CsvFormatError> furthestError;
    for (const CSV* dialect : dialects) {
      try {
        rows = dialect->parseLines(lines);
      } catch (const CsvFormatError& e) {
        if (!furthestError || e.line > furthestError->line) furthestError = e;
        if (dialect == &CSV::tab) throw *furthestError;
        continue;
      }
      if (fits(rows)) break;
      if (dialect == &CSV::tab && furthestError) throw *furthestError;
    }
  }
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
