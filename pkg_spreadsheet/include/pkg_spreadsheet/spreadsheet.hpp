#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "pkg_spreadsheet/insertion_ordered_map.hpp"
#include "pkg_spreadsheet/ordered_text_set.hpp"
#include "pkg_spreadsheet/sheet.hpp"

namespace vx {

// A spreadsheet file (XLSX, XLSM, ODS, CSV or TSV) read into named, normalised sheets.
class Spreadsheet {
 public:
  // Refuses any other extension with "Unhandled format '.<ext>'."; does not touch the file.
  explicit Spreadsheet(std::optional<std::filesystem::path> file);

  // The largest file read, as large as the text its cells may hold.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

  static const std::vector<std::string>& getSupportedFileExtensions();

  // Reads the whole file; sheets of the same name are replaced, others kept. Nothing is stored
  // when reading fails.
  Spreadsheet& readSync();
  // readSync on the calling thread, its result or error delivered through the future.
  std::future<Spreadsheet*> read();

  std::vector<std::string> getSheets() const { return sheets.keys(); }
  bool isEmpty() const { return sheets.empty(); }
  // The sheet of that name, or a new empty sheet that is not added to the spreadsheet.
  Sheet& getSheet(const std::string& name);
  // The first sheet in reading order, or the shared empty sheet.
  const Sheet& getFirstSheet() const;

  // The names of `required` that are not in `present`, in the order of `required`.
  static OrderedTextSet getMissingHeaders(const std::vector<std::string>& required,
                                          const std::vector<std::string>& present);

  std::optional<std::filesystem::path> file;
  InsertionOrderedMap<Sheet> sheets;

 private:
  std::vector<std::pair<std::string, Sheet>> _readNamingFile(const std::string& extension) const;
  std::vector<std::pair<std::string, Sheet>> _readText(const std::string& extension) const;
  std::vector<std::pair<std::string, Sheet>> _readArchive() const;

  std::deque<Sheet> detached_;
};

// The text of a text file's bytes: UTF-8 (a leading byte-order mark dropped), or Latin-1 when the
// bytes are not UTF-8.
std::string decodeText(std::string bytes);

// The lines of a text file: UTF-8 (a leading byte-order mark dropped), or Latin-1 when the bytes
// are not UTF-8; split at CR LF, LF or CR, without an extra line after a final terminator.
std::vector<std::string> readTextLines(const std::string& bytes);

}  // namespace vx
