/*
 * Puts a backslash before each brace and backslash: a{b} becomes a\{b\}.
 */
#include <pkg_pdflib/extensions/option_list_value.hpp>

namespace pdflib {

std::string optionListValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '{' || c == '}' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace pdflib
