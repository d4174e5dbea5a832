#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct ArcFields {
  Value x{};
  Value y{};
  Value radius{};
  Value startAngle{};
  Value endAngle{};
  bool closed = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<ArcFields>& table();
};

// An arc around a centre; closed, a pie slice.
class Arc : public DataToken<ArcFields, TokenType::Arc> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
