#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplatetextFields {
  std::string templateName{};
  std::string name{};
  std::string flowtype = "xhtml";
  Value textoptions{};
  Value options{};
  std::optional<std::string> comment{};
  bool useBlock = false;
  TokenList children{};

  static const FieldTable<TemplatetextFields>& table();
};

// Puts the text of its CDATA children into a Block of a template.
class Templatetext : public DataToken<TemplatetextFields, TokenType::Templatetext> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
