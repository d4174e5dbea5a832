/*
 * Collects licence entries in one list shared by the whole process and joins them, in order of
 * addition, into the text for a licence page.
 */
#include "pkg_widgets/vx_license_registry.hpp"

namespace VXLicenseRegistry {

namespace {
std::vector<Entry>& list() {
  // Created on first use, so static initialisers elsewhere can already add entries.
  static std::vector<Entry> all;
  return all;
}
}  // namespace

void addLicense(Entry entry) { list().push_back(std::move(entry)); }

// This is the live list: adding an entry may move its elements, so keep no iterators across
// additions.
const std::vector<Entry>& entries() { return list(); }

std::string pageText() {
  std::string text = "This program is licensed to its user by Brantmoorvat.";
  for (const Entry& entry : list()) {
    text += "\n\n";
    for (std::size_t i = 0; i < entry.packages.size(); ++i) {
      if (i > 0) text += ", ";
      text += entry.packages[i];
    }
    text += "\n" + entry.text;
  }
  return text;
}

void reset() { list().clear(); }

}  // namespace VXLicenseRegistry
