#pragma once

#include <optional>
#include <string>

// A URI reference (absolute or relative), kept as the text it was read from.
class Uri {
 public:
  // Lenient reading: a text that is no URI reference gives nothing instead of an error. Refused:
  // white space or control characters, a "%" not followed by two hexadecimal digits, a scheme
  // with characters outside letters, digits, "+", "-" and ".", and a port that is not a number.
  static std::optional<Uri> tryParse(const std::string& text);

  const std::string& text() const { return text_; }
  bool operator==(const Uri& other) const = default;

 private:
  explicit Uri(std::string text) : text_(std::move(text)) {}
  std::string text_;
};
