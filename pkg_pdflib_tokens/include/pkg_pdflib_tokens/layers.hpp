#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LayersFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LayersFields>& table();
};

// Container of the Makelayer tokens of a document.
class Layers : public DataToken<LayersFields, TokenType::Layers> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
