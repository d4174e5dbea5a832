#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct SaveFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<SaveFields>& table();
};

// Keeps the graphics state around its children.
class Save : public DataToken<SaveFields, TokenType::Save> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
