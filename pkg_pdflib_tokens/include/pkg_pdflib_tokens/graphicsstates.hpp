#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct GraphicsstatesFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<GraphicsstatesFields>& table();
};

// Container of the Makegraphicsstate tokens of a document.
class Graphicsstates : public DataToken<GraphicsstatesFields, TokenType::Graphicsstates> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
