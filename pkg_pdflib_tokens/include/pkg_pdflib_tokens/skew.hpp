/*
 * Holds one skew angle per axis; unlike the factors of Scale, both start as null, so an unset
 * angle differs from 0.0.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct SkewFields {
  Value sx{};
  Value sy{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<SkewFields>& table();
};

// Skews the coordinate system, in degrees.
class Skew : public DataToken<SkewFields, TokenType::Skew> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
