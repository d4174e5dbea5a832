#pragma once

#include <string>
#include <vector>

#include "pkg_spreadsheet/spreadsheet_decoder.hpp"

namespace kvtest {

using Texts = std::vector<std::vector<std::string>>;

// The cells of a decoded table as texts ("" for no value).
inline Texts texts(const vx::SpreadsheetTable& table) { return table.rows; }

inline const vx::SpreadsheetTable& table(vx::SpreadsheetDecoder& decoder, const std::string& name) {
  const vx::SpreadsheetTable* t = decoder.tables().find(name);
  if (!t) throw std::runtime_error("no table " + name);
  return *t;
}

}  // namespace kvtest
