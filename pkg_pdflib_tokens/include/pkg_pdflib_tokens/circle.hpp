/*
 * Declares the fields of a circle token; reading, writing and child handling come from DataToken.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct CircleFields {
  Value x{};
  Value y{};
  Value radius{};
  bool clip = false;
  std::optional<std::string> comment{};
  TokenList children{};

  // A new field also needs an entry here, or it is neither read nor written.
  static const FieldTable<CircleFields>& table();
};

// A circle, painted or clipping.
class Circle : public DataToken<CircleFields, TokenType::Circle> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
