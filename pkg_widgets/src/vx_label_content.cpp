/*
 * Decides how a label is laid out and prepares its text. For one-line display transformedText
 * spaces out JSON and shortens it, and resolves soft hyphens in other text; for the form layout
 * jsonObject parses the JSON into an object that can be printed with indentation.
 */
#include "pkg_widgets/vx_label_content.hpp"

#include "pkg_core/not_implemented_exception.hpp"
#include "pkg_core/string_extension.hpp"

namespace VXLabelContent {

namespace {

// The pair needs two characters. With the colon pair and false, "a":1 becomes "a": 1, and the
// second character is consumed so that it cannot start another pair. With the comma-quote pair and
// true, 1,"b" becomes 1, "b".
std::string insertAfterPairs(std::string text, std::string_view pair, bool blankBetween) {
  // blankBetween: the blank goes between the two characters, else after both.
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (i + 1 < text.size() && text[i] == pair[0] && text[i + 1] == pair[1]) {
      if (blankBetween) {
        out += ' ';
      } else {
        out += text[i + 1];
        out += ' ';
        ++i;
      }
    }
  }
  return out;
}

}  // namespace

// The numbers are the enumerator values of ViewType, which the overload below casts, so reordering
// that enum changes the layouts. Position 4 and values outside 0 to 5 give a table.
Layout layoutOf(int position) {
  switch (position) {
    case 0:
      return Layout::form;
    case 1:
    case 3:
      throw NotImplementedException();
    case 2:
    case 5:
      return Layout::tile;
    default:
      return Layout::table;
  }
}

Layout layoutOf(ViewType type) { return layoutOf(static_cast<int>(type)); }

std::string transformedText(std::string_view text) {
  if (!looksLikeJson(text)) return StringExtension::resolveSoftHyphen(text);
  std::string s = insertAfterPairs(std::string(text), "\":", false);
  // This pass handles commas after strings, the next one commas after other values such as
  // numbers. Since "a","b" is already parted here, the next pass finds no adjacent pair there and
  // adds no second blank.
  s = insertAfterPairs(s, "\",", false);
  s = insertAfterPairs(s, ",\"", true);
  // Characters as the user counts them: UTF-16 code units of a JSON text are mostly ASCII; cut
  // on a code-point boundary so the text stays valid UTF-8.
  std::u32string chars;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    chars.push_back(c);
    i += n;
  }
  // Just the size of chars is used, one element per code point. A text of 64 passes unchanged; one
  // of 65 keeps its first 64 and gains three dots.
  if (chars.size() < 65) return s;
  std::size_t bytes = 0, count = 0;
  while (count < 64 && bytes < s.size()) {
    unsigned char c = s[bytes];
    bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return s.substr(0, bytes) + "...";
}

// The result is an object in each case: [1,2] is wrapped as {"array":[1,2]}, while text that does
// not parse, or parses to a bare value such as 5, comes back whole under the key error. Parsing
// reports failure through is_discarded instead of throwing.
nlohmann::ordered_json jsonObject(std::string_view text) {
  std::string source(text);
  if (!text.empty() && text.front() == '[' && text.back() == ']') {
    source = "{\"array\":" + source + "}";
  }
  auto parsed = nlohmann::ordered_json::parse(source, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return nlohmann::ordered_json{{"error", std::string(text)}};
  }
  return parsed;
}

}  // namespace VXLabelContent
