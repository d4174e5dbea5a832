#pragma once

#include <ostream>
#include <string>

namespace vx {

// An immutable text kept once for the whole program. Styles are copied for every cell of a sheet
// while the texts they hold (an alignment, a few colours) are few, so a style holds three
// pointers instead of three strings.
class StyleText {
 public:
  StyleText(const char* text);         // NOLINT: a text is a style text
  StyleText(const std::string& text);  // NOLINT

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT
  const char* c_str() const { return text_->c_str(); }

  // Equal texts are the same kept text.
  bool operator==(const StyleText& other) const { return text_ == other.text_; }
  bool operator==(const std::string& other) const { return *text_ == other; }
  bool operator==(const char* other) const { return *text_ == other; }

 private:
  const std::string* text_;
};

inline std::ostream& operator<<(std::ostream& out, const StyleText& text) {
  return out << text.str();
}

}  // namespace vx
