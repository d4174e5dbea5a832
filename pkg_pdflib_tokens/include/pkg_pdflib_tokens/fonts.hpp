#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct FontsFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<FontsFields>& table();
};

// Container of the Loadfont tokens of a document.
class Fonts : public DataToken<FontsFields, TokenType::Fonts> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
