#pragma once

#include <string>
#include <vector>

#include "pkg_spreadsheet/spreadsheet_decoder.hpp"

namespace kvtest {

using Texts = std::vector<std::vector<std::string>>;

// The cells of a decoded table as texts ("" for no value).
inline Texts texts(const vx::SpreadsheetTable& table) {
  Texts out;
  for (const auto& row : table.rows) {
    out.emplace_back();
    for (const auto& v : row) out.back().push_back(vx::cellValueText(v));
  }
  return out;
}

inline const vx::SpreadsheetTable& table(vx::SpreadsheetDecoder& decoder, const std::string& name) {
  const vx::SpreadsheetTable* t = decoder.tables().find(name);
  if (!t) throw std::runtime_error("no table " + name);
  return *t;
}

}  // namespace kvtest
