/*
 * Holds a single angle and the child tokens; the angle starts as null rather than 0.0, so an unset
 * angle stays distinguishable from zero.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct RotateFields {
  Value angle{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<RotateFields>& table();
};

// Rotates the coordinate system, in degrees.
class Rotate : public DataToken<RotateFields, TokenType::Rotate> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
