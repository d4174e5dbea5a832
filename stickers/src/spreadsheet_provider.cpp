/*
 * Loads a spreadsheet and keeps track of the chosen sheet, its header row and its column names,
 * notifying listeners as these change. Loading selects the first sheet and guesses its header row.
 * Choosing another sheet forgets both header and columns, so setHeaderRow has to come after
 * setSheet. Access to the sheet's data from the other methods goes through one lookup that yields
 * null when nothing usable is chosen.
 */
#include "stickers/spreadsheet_provider.hpp"

#include <algorithm>
#include <cctype>

#include "pkg_core/string_extension.hpp"

namespace {

// "," made ", " and runs of blanks reduced to one.
std::string spacedCommas(const std::string& text) {
  // Adding a blank after each comma first and shrinking runs afterwards brings different spellings
  // together: "nr,naam" and "nr,   naam" both become "nr, naam".
  std::string withBlanks;
  for (char c : text) {
    withBlanks += c;
    if (c == ',') withBlanks += ' ';
  }
  std::string out;
  for (char c : withBlanks) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

}  // namespace

std::filesystem::path SpreadsheetProvider::file() const {
  // After a failed read this names the file that failed, not one held by the spreadsheet object.
  if (readError_) return unreadFile_;
  return spreadsheet_ && spreadsheet_->file ? *spreadsheet_->file : std::filesystem::path();
}

const vx::Sheet* SpreadsheetProvider::_sheet() const {
  if (!hasSheet()) return nullptr;
  // setSheet accepts any name unchecked, so an unknown one is caught here and reads as no sheet.
  // The returned pointer refers into the spreadsheet and must not be kept across a new load.
  const auto names = spreadsheet_->getSheets();
  if (std::find(names.begin(), names.end(), *sheetName_) == names.end()) return nullptr;
  return &spreadsheet_->getSheet(*sheetName_);
}

std::vector<std::vector<std::string>> SpreadsheetProvider::rows() const {
  const auto* sheet = _sheet();
  return sheet ? sheet->data : std::vector<std::vector<std::string>>();
}

void SpreadsheetProvider::setSpreadsheet(const std::filesystem::path& file) {
  readError_.reset();
  try {
    spreadsheet_ = std::make_shared<vx::Spreadsheet>(file);
    spreadsheet_->readSync();
    // Empty rows go before the header is guessed, so row indexes count only the rows that remain.
    for (const auto& name : spreadsheet_->getSheets())
      spreadsheet_->getSheet(name).doRemoveEmptyRows();
    const auto names = spreadsheet_->getSheets();
    sheetName_ = names.empty() ? std::nullopt : std::optional(names.front());
    if (sheetName_) {
      const auto& sheet = spreadsheet_->getSheet(*sheetName_);
      headerRowIndex_ = sheet.getMostLikelyHeaderRow();
      columns_ = sheet.getHeaders(*headerRowIndex_);
    }
  } catch (const std::exception& e) {
    readError_ = e.what();
    unreadFile_ = file;
    // This clears sheet, header and columns and also notifies, so listeners hear of a failed read
    // twice. The error and file name are set beforehand and are already readable the first time.
    setSheet(std::nullopt);
  }
  notifyListeners();
}

void SpreadsheetProvider::setSheet(std::optional<std::string> name) {
  sheetName_ = std::move(name);
  headerRowIndex_.reset();
  columns_.reset();
  notifyListeners();
}

void SpreadsheetProvider::setHeaderRow(const std::string& headerText) {
  std::vector<std::string> candidates;
  const auto data = rows();
  for (std::size_t row = 0; row < std::min<std::size_t>(10, data.size()); ++row) {
    std::string joined;
    // The limit is taken per row, since rows may differ in length.
    for (std::size_t column = 0; column < std::min<std::size_t>(10, data[row].size()); ++column) {
      if (column) joined += ", ";
      joined += data[row][column];
    }
    joined = StringExtension::toLowerAscii(joined);
    if (std::find(candidates.begin(), candidates.end(), joined) == candidates.end()) {
      candidates.push_back(joined);
    }
  }
  const auto lastIndexOf = [&](const std::string& text) {
    for (int i = static_cast<int>(candidates.size()) - 1; i >= 0; --i) {
      if (candidates[static_cast<std::size_t>(i)] == text) return i;
    }
    return -1;
  };
  // The text is tried as given first, in lower case, so that cells with unusual blanks can still
  // match. Only then are the commas normalised: "NR,NAAM,RIT" becomes "nr, naam, rit".
  int index = lastIndexOf(StringExtension::toLowerAscii(headerText));
  if (index < 0) index = lastIndexOf(spacedCommas(StringExtension::toLowerAscii(headerText)));
  // No match is stored as -1 with an empty column list, which differs from an unset index,
  // reported as 0.
  headerRowIndex_ = index;
  const auto* sheet = _sheet();
  try {
    columns_ = sheet && index >= 0 ? sheet->getHeaders(index) : std::vector<std::string>();
  } catch (const std::exception&) {
    columns_.reset();
    headerRowIndex_.reset();
  }
  notifyListeners();
}

void SpreadsheetProvider::setSkipRows(int count) {
  if (const auto* sheet = _sheet()) {
    // If the headers cannot be read, the earlier columns stay and the new count is still stored.
    try {
      columns_ = sheet->getHeaders(headerRowIndex_.value_or(0));
    } catch (const std::exception&) {
    }
  }
  skipRows_ = count;
  notifyListeners();
}
