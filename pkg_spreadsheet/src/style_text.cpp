#include "pkg_spreadsheet/style_text.hpp"

#include <mutex>
#include <unordered_set>

namespace vx {

namespace {

const std::string* keep(const std::string& text) {
  // Shared by all threads and never emptied: the set of distinct style texts stays small.
  static std::mutex mutex;
  static std::unordered_set<std::string> texts;
  std::lock_guard<std::mutex> lock(mutex);
  return &*texts.insert(text).first;
}

}  // namespace

StyleText::StyleText(const char* text) : text_(keep(text)) {}
StyleText::StyleText(const std::string& text) : text_(keep(text)) {}

}  // namespace vx
