/*
 * Turns the first sheet of the delivery list into one entry per row below the headers, once the
 * file and its required headers are found; with no file set the result is empty.
 */
#include "kova_stack_generator/rittenlijst_reader.hpp"

#include <stdexcept>

#include "pkg_spreadsheet/spreadsheet.hpp"

std::vector<AfleverVolgorde> RittenlijstReader::read() const {
  if (!file_) return {};
  const std::string name = texts_.rittenlijstLabel();
  if (!std::filesystem::exists(*file_)) throw std::runtime_error(runnerText_.fileNotFound(name));

  vx::Spreadsheet spreadsheet(*file_);
  spreadsheet.readSync();
  const vx::Sheet& sheet = spreadsheet.getFirstSheet();
  const std::vector<std::string> headers =
      sheet.data.empty() ? std::vector<std::string>() : sheet.data.front();

  const auto missing =
      vx::Spreadsheet::getMissingHeaders({"Filiaalnummer", "Filiaalnaam", "Rit"}, headers);
  if (!missing.empty()) {
    throw std::runtime_error(runnerText_.missingHeaders(name, missing.toString()));
  }

  std::vector<AfleverVolgorde> entries;
  // Row 0 holds the headers, so the index passed on is one less than the sheet row: row 3 gets
  // index 2. Blank rows in the data count too.
  for (std::size_t row = 1; row < sheet.data.size(); ++row) {
    entries.push_back(
        AfleverVolgorde::fromRow(static_cast<int>(row - 1), sheet.data[row], headers));
  }
  return entries;
}
