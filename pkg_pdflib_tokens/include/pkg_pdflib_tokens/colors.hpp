#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct ColorsFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<ColorsFields>& table();
};

// Container of the Makespotcolor tokens of a document.
class Colors : public DataToken<ColorsFields, TokenType::Colors> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
