/*
 * Looks a text up by linear search over lowered copies, so the list itself stays unchanged and an
 * empty list gives false.
 */
#include "pkg_core/string_list_extension.hpp"

#include "unicode_text.hpp"

namespace StringListExtension {

bool containsIgnoreCase(const std::vector<std::string>& list, std::string_view t) {
  std::string lowered = unicode_text::toLower(t);
  for (const std::string& element : list) {
    if (unicode_text::toLower(element) == lowered) return true;
  }
  return false;
}

}  // namespace StringListExtension
