#pragma once

#include <cstring>
#include <string_view>

namespace vx {

// Reads markup in the plain form programs write, or says it is not in that form. Only markup that
// a parser reads to the same texts is taken: names without prefixes, attributes set apart by one
// or more spaces, values and texts without '&', '<', CR or NUL. Anything else is left to the
// parser, which then also finds any fault.
class PlainMarkup {
 public:
  PlainMarkup(const char* begin, const char* end) : p_(begin), end_(end) {}

  bool atEnd() const { return p_ == end_; }

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
  }
  static bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  void skipSpace() {
    while (p_ != end_ && isSpace(*p_)) ++p_;
  }

  // Past "<name" when it comes next, followed by a space, '/' or '>'.
  bool open(std::string_view name) {
    const std::size_t n = name.size();
    if (static_cast<std::size_t>(end_ - p_) < n + 2 || p_[0] != '<' ||
        std::memcmp(p_ + 1, name.data(), n) != 0) {
      return false;
    }
    const char after = p_[n + 1];
    if (after != ' ' && after != '/' && after != '>') return false;
    p_ += n + 1;
    return true;
  }

  // Past "</name>" when it comes next.
  bool close(std::string_view name) {
    const std::size_t n = name.size();
    if (static_cast<std::size_t>(end_ - p_) < n + 3 || p_[0] != '<' || p_[1] != '/' ||
        std::memcmp(p_ + 2, name.data(), n) != 0 || p_[n + 2] != '>') {
      return false;
    }
    p_ += n + 3;
    return true;
  }

  // The attributes up to and past the tag's '>' or "/>" (`empty`).
  template <typename F>
  bool attributes(F&& onAttribute, bool& empty) {
    for (;;) {
      const char* before = p_;
      while (p_ != end_ && *p_ == ' ') ++p_;
      if (p_ == end_) return false;
      if (*p_ == '>') {
        ++p_;
        empty = false;
        return true;
      }
      if (*p_ == '/') {
        if (end_ - p_ < 2 || p_[1] != '>') return false;
        p_ += 2;
        empty = true;
        return true;
      }
      if (p_ == before || !isNameStart(*p_)) return false;
      const char* name = p_;
      while (p_ != end_ && isNameChar(*p_)) ++p_;
      const std::string_view attribute(name, p_ - name);
      if (end_ - p_ < 2 || p_[0] != '=' || (p_[1] != '"' && p_[1] != '\'')) return false;
      const char quote = p_[1];
      p_ += 2;
      const char* value = p_;
      while (p_ != end_ && *p_ != quote) {
        const char c = *p_;
        // Parsers turn tabs and line breaks in attribute values into spaces.
        if (c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
        ++p_;
      }
      if (p_ == end_) return false;
      onAttribute(attribute, std::string_view(value, p_ - value));
      ++p_;
    }
  }

  // Attributes that are not read, and whether the element is empty.
  bool skipAttributes(bool& empty) {
    return attributes([](std::string_view, std::string_view) {}, empty);
  }

  // Text up to the next '<'.
  bool text(std::string_view& out) {
    const char* from = p_;
    while (p_ != end_ && *p_ != '<') {
      const char c = *p_;
      if (c == '&' || c == '\r' || c == '\0') return false;
      ++p_;
    }
    out = std::string_view(from, p_ - from);
    return p_ != end_;
  }

  // An element `name` of text only, past its start "<name".
  bool textElement(std::string_view name, std::string_view& out) {
    bool empty = false;
    if (!skipAttributes(empty)) return false;
    out = {};
    if (empty) return true;
    return text(out) && close(name);
  }

 protected:
  const char* p_;
  const char* end_;
};

}  // namespace vx
