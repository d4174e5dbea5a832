#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct GraphicsstateFields {
  std::string name{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<GraphicsstateFields>& table();
};

// Activates a defined graphics state, then plays its children.
class Graphicsstate : public DataToken<GraphicsstateFields, TokenType::Graphicsstate> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
