#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplatepageFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TemplatepageFields>& table();
};

// Places the template page of the Page that holds it.
class Templatepage : public DataToken<TemplatepageFields, TokenType::Templatepage> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
