#pragma once

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// One XML part of an archive, parsed from its bytes. Only the text of the part is read: no DTD,
// no external entity; the predefined and numeric character references are resolved.
class XmlPart {
 public:
  // Throws SpreadsheetFormatError when the bytes are not UTF-8 or not a well-formed document with
  // one root element. `name` is the part's path, for messages.
  // With `embedText`, an element's first text is kept as the element's own value (no node of its
  // own): smaller trees, for parts whose readers take values of elements that hold only text.
  XmlPart(std::string bytes, const std::string& name, bool embedText = false);

  pugi::xml_node root() const { return document_.document_element(); }
  const pugi::xml_document& document() const { return document_; }

 private:
  std::string buffer_;
  pugi::xml_document document_;
};

// The most tags and attributes one parsed document may hold. A document tree costs far more
// memory than its text (an element of four bytes takes some hundred), so a small archive whose
// parts unpack to millions of tiny elements is refused before any tree is built.
constexpr std::size_t kMaxXmlMarkup = std::size_t{4} << 20;

// Throws SpreadsheetLimitError when the text of `name` holds more than kMaxXmlMarkup tags and
// attributes (counted by their '<' and '=' characters).
void checkXmlMarkup(const char* text, std::size_t size, const std::string& name);

// Calls `f` with each descendant element of `node` named `name`, in document order, while it
// returns true. Iterative: deep documents must not exhaust the stack.
template <typename F>
void walkDescendants(pugi::xml_node node, const char* name, F&& f) {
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

// Whether the text is UTF-8. The ASCII run it starts with, most of a part, is passed over eight
// bytes at a time before the full check.
bool isUtf8Text(std::string_view text);

// All descendant elements of `node` with the qualified name `name`, in document order.
std::vector<pugi::xml_node> descendants(pugi::xml_node node, const char* name);
// The first descendant element named `name`, or an empty node.
pugi::xml_node firstDescendant(pugi::xml_node node, const char* name);

}  // namespace vx
