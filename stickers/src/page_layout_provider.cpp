/*
 * Keeps the sticker grid and tells listeners only when a value really changes. A template sets
 * rows and columns together, while the single setters leave the template name as it is.
 */
#include "stickers/page_layout_provider.hpp"

#include <stdexcept>

const std::vector<std::pair<std::string, PageLayoutModel>>& PageLayoutProvider::layouts() {
  static const std::vector<std::pair<std::string, PageLayoutModel>> table = {
      {"Small (2 columns, 8 rows)", {8, 2}},
      {"Medium (1 column, 4 rows)", {4, 1}},
      {"Large (2 columns, 2 rows)", {2, 2}}};
  return table;
}

// The first entry's 8 rows and 2 columns equal the member defaults in the header; change them
// together.
PageLayoutProvider::PageLayoutProvider() : template_(layouts().front().first) {}

void PageLayoutProvider::setTemplate(const std::string& name) {
  if (name == template_) return;
  for (const auto& [layoutName, layout] : layouts()) {
    if (layoutName != name) continue;
    template_ = name;
    rows_ = layout.rows;
    columns_ = layout.columns;
    notifyListeners();
    return;
  }
  // Reached only when no entry matched, so the grid is still unchanged.
  throw std::out_of_range("Unknown sticker page template: " + name);
}

void PageLayoutProvider::setRows(int value) {
  if (value == rows_) return;
  rows_ = value;
  notifyListeners();
}

void PageLayoutProvider::setColumns(int value) {
  if (value == columns_) return;
  columns_ = value;
  notifyListeners();
}
