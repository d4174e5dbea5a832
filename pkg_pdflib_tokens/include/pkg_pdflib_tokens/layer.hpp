#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LayerFields {
  std::string name{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LayerFields>& table();
};

// Draws its children into a defined layer.
class Layer : public DataToken<LayerFields, TokenType::Layer> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
