#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct RectangleFields {
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  Value radius{};
  bool clip = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<RectangleFields>& table();
};

// A rectangle, with rounded corners when radius is not 0.
class Rectangle : public DataToken<RectangleFields, TokenType::Rectangle> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
