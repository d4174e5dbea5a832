/*
 * Declares the fields of a fill token, which DataToken reads and writes through the table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct FillFields {
  // A plain double cannot hold null, so an unset alpha is simply 1.0.
  double alpha = 1.0;
  double tint = 1.0;
  std::string color{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<FillFields>& table();
};

// Fills the path of its parent.
class Fill : public DataToken<FillFields, TokenType::Fill> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
