#pragma once

#include <string>
#include <vector>

// The entries of the about box's licence page, in the order they were added. One list per
// process (the UI thread fills and reads it).
namespace VXLicenseRegistry {

struct Entry {
  std::vector<std::string> packages;
  std::string text;
};

void addLicense(Entry entry);
const std::vector<Entry>& entries();
// The licence page: the general notice, then each entry's packages and text.
std::string pageText();
// For tests: forgets every entry.
void reset();

}  // namespace VXLicenseRegistry
