/*
 * Holds three corners as six separate Values, the first pair without a number; each starts as
 * null, so a partly given triangle can be represented.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TriangleFields {
  Value x{};
  Value y{};
  Value x2{};
  Value y2{};
  Value x3{};
  Value y3{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TriangleFields>& table();
};

// A triangle through three corners.
class Triangle : public DataToken<TriangleFields, TokenType::Triangle> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
