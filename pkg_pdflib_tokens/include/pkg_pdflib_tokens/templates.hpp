#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplatesFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TemplatesFields>& table();
};

// Container of the Loadtemplate tokens of a document.
class Templates : public DataToken<TemplatesFields, TokenType::Templates> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
