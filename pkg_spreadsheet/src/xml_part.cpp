#include "xml_part.hpp"

#include <algorithm>
#include <cstring>

#include "pkg_spreadsheet/spreadsheet_errors.hpp"

namespace vx {

bool isValidUtf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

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
  if (!isValidUtf8(buffer_)) throw SpreadsheetFormatError("XML part '" + name + "' is not UTF-8");
  checkXmlMarkup(buffer_.data(), buffer_.size(), name);
  std::size_t offset = buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // parse_default leaves DOCTYPE declarations unparsed and never loads anything from outside.
  pugi::xml_parse_result result =
      document_.load_buffer_inplace(buffer_.data() + offset, buffer_.size() - offset,
                                    pugi::parse_default | pugi::parse_ws_pcdata |
                                        (embedText ? pugi::parse_embed_pcdata : 0u),
                                    pugi::encoding_utf8);
  if (!result) {
    throw SpreadsheetFormatError("XML part '" + name + "' is not well-formed: " +
                                 result.description() + " at offset " +
                                 std::to_string(result.offset));
  }
  if (!document_.document_element()) {
    throw SpreadsheetFormatError("XML part '" + name + "' has no root element");
  }
}

namespace {
template <typename F>
void walk(pugi::xml_node node, const char* name, F&& f) {
  // Iterative pre-order walk: deep documents must not exhaust the stack.
  pugi::xml_node cur = node.first_child();
  while (cur && cur != node) {
    if (cur.type() == pugi::node_element && std::strcmp(cur.name(), name) == 0) {
      if (!f(cur)) return;
    }
    if (cur.first_child()) {
      cur = cur.first_child();
    } else {
      while (cur != node && !cur.next_sibling()) cur = cur.parent();
      if (cur != node) cur = cur.next_sibling();
    }
  }
}
}  // namespace

std::vector<pugi::xml_node> descendants(pugi::xml_node node, const char* name) {
  std::vector<pugi::xml_node> result;
  walk(node, name, [&](pugi::xml_node n) {
    result.push_back(n);
    return true;
  });
  return result;
}

pugi::xml_node firstDescendant(pugi::xml_node node, const char* name) {
  pugi::xml_node found;
  walk(node, name, [&](pugi::xml_node n) {
    found = n;
    return false;
  });
  return found;
}

}  // namespace vx
