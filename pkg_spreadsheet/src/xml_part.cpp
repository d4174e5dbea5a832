#include "xml_part.hpp"

#include <cstdint>
#include <cstring>

#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

std::uint64_t word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// 0x01 in each byte of `w` that is zero, 0x00 in the others (exact: no carries between bytes).
std::uint64_t zeroBytes(std::uint64_t w) { return (~(((w & kLow7) + kLow7) | w | kLow7)) >> 7; }

// The number of '<' and '=' characters, eight bytes at a time: parts are tens of megabytes.
std::size_t countMarkup(const char* text, std::size_t size) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t w = word(text + i);
    // Each byte of the sum is at most 2; multiplying adds them up in the top byte.
    count += ((zeroBytes(w ^ ('<' * kOnes)) + zeroBytes(w ^ ('=' * kOnes))) * kOnes) >> 56;
  }
  for (; i < size; ++i) count += text[i] == '<' || text[i] == '=';
  return count;
}

}  // namespace

bool isUtf8Text(std::string_view text) {
  std::size_t i = 0;
  while (i + 8 <= text.size() && (word(text.data() + i) & ~kLow7) == 0) i += 8;
  // Every byte before `i` is ASCII, so a character starts at `i`.
  return StringExtension::isValidUtf8(text.substr(i));
}

void checkXmlMarkup(const char* text, std::size_t size, const std::string& name) {
  const std::size_t markup = countMarkup(text, size);
  if (markup > kMaxXmlMarkup) {
    throw SpreadsheetLimitError("XML part '" + name + "' holds more than " +
                                std::to_string(kMaxXmlMarkup) +
                                " tags and attributes, the limit of this reader");
  }
}

XmlPart::XmlPart(std::string bytes, const std::string& name, bool embedText)
    : buffer_(std::move(bytes)) {
  if (!isUtf8Text(buffer_)) {
    throw SpreadsheetFormatError("XML part '" + name + "' is not UTF-8");
  }
  checkXmlMarkup(buffer_.data(), buffer_.size(), name);
  std::size_t offset = buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // parse_default leaves DOCTYPE declarations unparsed and never loads anything from outside.
  pugi::xml_parse_result result = document_.load_buffer_inplace(
      buffer_.data() + offset, buffer_.size() - offset,
      pugi::parse_default | pugi::parse_ws_pcdata | (embedText ? pugi::parse_embed_pcdata : 0u),
      pugi::encoding_utf8);
  if (!result) {
    throw SpreadsheetFormatError("XML part '" + name +
                                 "' is not well-formed: " + result.description() + " at offset " +
                                 std::to_string(result.offset));
  }
  if (!document_.document_element()) {
    throw SpreadsheetFormatError("XML part '" + name + "' has no root element");
  }
}

std::vector<pugi::xml_node> descendants(pugi::xml_node node, const char* name) {
  std::vector<pugi::xml_node> result;
  walkDescendants(node, name, [&](pugi::xml_node n) {
    result.push_back(n);
    return true;
  });
  return result;
}

pugi::xml_node firstDescendant(pugi::xml_node node, const char* name) {
  pugi::xml_node found;
  walkDescendants(node, name, [&](pugi::xml_node n) {
    found = n;
    return false;
  });
  return found;
}

}  // namespace vx
