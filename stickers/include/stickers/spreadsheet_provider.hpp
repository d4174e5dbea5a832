#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// The sticker data as read from a spreadsheet: the chosen sheet, its header row and columns.
class SpreadsheetProvider : public VXChangeNotifier {
 public:
  std::filesystem::path file() const;
  std::vector<std::vector<std::string>> rows() const;
  std::vector<std::string> columns() const { return columns_.value_or(std::vector<std::string>()); }
  bool hasSheet() const { return spreadsheet_ && sheetName_; }
  int headerRowIndex() const { return headerRowIndex_.value_or(0); }
  bool isEmpty() const { return !spreadsheet_; }
  int skipRows() const { return skipRows_; }

  // Reads the file; on any failure the provider is left without a sheet and readError tells why.
  void setSpreadsheet(const std::filesystem::path& file);
  // Why the last setSpreadsheet could not read its file; nothing when it could.
  const std::optional<std::string>& readError() const { return readError_; }
  void setSheet(std::optional<std::string> name);
  // Finds the header row among the first ten rows by its first ten cells joined with ", ".
  void setHeaderRow(const std::string& headerText);
  void setSkipRows(int count);

 private:
  const vx::Sheet* _sheet() const;

  std::shared_ptr<vx::Spreadsheet> spreadsheet_;
  std::optional<std::string> sheetName_;
  std::optional<int> headerRowIndex_;
  int skipRows_ = 0;
  std::optional<std::vector<std::string>> columns_;
  std::optional<std::string> readError_;
  std::filesystem::path unreadFile_;
};
