#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct ShapeFields {
  Value::ListPtr points{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<ShapeFields>& table();
};

// A closed shape through a list of coordinates, x and y alternating.
class Shape : public DataToken<ShapeFields, TokenType::Shape> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
