// Any bytes as a spreadsheet file the user chose: opened and read as the application does, by the
// extension the first byte picks, into sheets whose cells are converted. A refusal must name the
// file. The rest of the input is also converted as one cell and checked against conversion done
// the slow, obvious way: markers replaced one kind at a time, then trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "fuzz_file.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/sheet.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace {

void replaceEach(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

std::string convertedTheSlowWay(std::string s) {
  replaceEach(s, "\r\n", "&crlf;");
  replaceEach(s, "\n", "&hrt;");
  replaceEach(s, "\r", "&srt;");
  replaceEach(s, "\t", "&tab;");
  s = vx::trimUnicodeWhiteSpace(s);
  if (s.rfind("\xC2\xAD", 0) == 0) s = StringExtension::getRange(s, 1);
  return s;
}

void checkCellConversion(const std::string& cell) {
  const std::string converted = vx::convertSpecialCharactersOnCell(cell);
  if (cell.size() <= 4096 && converted != convertedTheSlowWay(cell)) std::abort();
  if (converted.find_first_of("\r\n\t") != std::string::npos) std::abort();
  // Readers hand over UTF-8 only; for it the marked size bounds what the sheet holds.
  if (StringExtension::isValidUtf8(cell) && converted.size() > vx::markedSize(cell)) std::abort();
}

bool namesFile(const std::exception& e, const std::string& file) {
  return std::string(e.what()).find(file) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kExtensions[] = {".xlsx", ".ods", ".csv", ".tsv", ".xlsm"};
  const char* extension = kExtensions[data[0] % 5];
  const std::string file = fuzzing::writeScratch(extension, data + 1, size - 1);
  try {
    vx::Spreadsheet book{std::filesystem::path(file)};
    book.readSync();
    for (const auto& name : book.getSheets()) {
      for (const auto& row : book.getSheet(name).data) {
        for (const auto& cell : row) {
          if (cell.find_first_of("\r\n\t") != std::string::npos) std::abort();
        }
      }
    }
  } catch (const vx::SpreadsheetLimitError& e) {
    if (!namesFile(e, file)) std::abort();
  } catch (const vx::FormatException& e) {
    if (!namesFile(e, file)) std::abort();
  } catch (const vx::RangeError& e) {
    if (!namesFile(e, file)) std::abort();
  } catch (const vx::UnsupportedError& e) {
    if (!namesFile(e, file)) std::abort();
  } catch (const std::system_error& e) {
    if (!namesFile(e, file)) std::abort();
  } catch (const std::exception&) {
  }
  checkCellConversion(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
