/*
 * Declares the fields of an ellipse token, which DataToken reads and writes through the table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct EllipseFields {
  Value x{};
  Value y{};
  // Both radii stay null until given, so a missing radius can be told from 0.
  Value radiusx{};
  Value radiusy{};
  bool clip = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<EllipseFields>& table();
};

// An ellipse, painted or clipping.
class Ellipse : public DataToken<EllipseFields, TokenType::Ellipse> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
