#include "xml_part.hpp"

#include <algorithm>

#include "pkg_core/string_extension.hpp"
#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

void checkXmlMarkup(const char* text, std::size_t size, const std::string& name) {
  const std::size_t markup = static_cast<std::size_t>(std::count(text, text + size, '<')) +
                             static_cast<std::size_t>(std::count(text, text + size, '='));
  if (markup > kMaxXmlMarkup) {
    throw SpreadsheetLimitError("XML part '" + name + "' holds more than " +
                                std::to_string(kMaxXmlMarkup) +
                                " tags and attributes, the limit of this reader");
  }
}

XmlPart::XmlPart(std::string bytes, const std::string& name, bool embedText)
    : buffer_(std::move(bytes)) {
  if (!StringExtension::isValidUtf8(buffer_)) {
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
