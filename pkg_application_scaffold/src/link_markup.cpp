/*
 * Copies a text into Pango markup from left to right, escaping the stretches between addresses and
 * wrapping each address in a link.
 */
#include "link_markup.hpp"

#include <glibmm/markup.h>

#include <regex>

std::string linkMarkup(const std::string& text) {
  static const std::regex address(
      R"((https?://[^\s<>"]+)|(www\.[^\s<>"]+)|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))");
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), address);
  std::size_t done = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    std::string shown = m.str();
    // A sentence's full stop or comma after an address is not part of it.
    while (!shown.empty() && (shown.back() == '.' || shown.back() == ',' || shown.back() == ')')) {
      shown.pop_back();
    }
    const std::size_t start = static_cast<std::size_t>(m.position());
    out += Glib::Markup::escape_text(text.substr(done, start - done));
    std::string target = shown;
    if (m[2].matched) target = "https://" + shown;
    if (m[3].matched) target = "mailto:" + shown;
    out += "<a href=\"" + Glib::Markup::escape_text(target) + "\">" +
           Glib::Markup::escape_text(shown) + "</a>";
    // Counted from the trimmed address, so the punctuation cut off above is copied as plain text.
    done = start + shown.size();
  }
  out += Glib::Markup::escape_text(text.substr(done));
  return out;
}
