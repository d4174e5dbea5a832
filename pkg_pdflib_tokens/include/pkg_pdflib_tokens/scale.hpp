/*
 * Holds one factor per axis; both start at the neutral 1.0, so setting sx to 2.0 leaves sy without
 * effect on the size.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct ScaleFields {
  Value sx = 1.0;
  Value sy = 1.0;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<ScaleFields>& table();
};

// Scales the coordinate system.
class Scale : public DataToken<ScaleFields, TokenType::Scale> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
