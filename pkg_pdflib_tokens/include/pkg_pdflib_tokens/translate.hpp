/*
 * Holds the shift along each axis as a Value; both start as null, so an unset shift can be told
 * from an explicit 0.0.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TranslateFields {
  Value tx{};
  Value ty{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TranslateFields>& table();
};

// Moves the origin of the coordinate system.
class Translate : public DataToken<TranslateFields, TokenType::Translate> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
