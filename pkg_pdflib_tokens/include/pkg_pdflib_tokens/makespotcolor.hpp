#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct MakespotcolorFields {
  std::string name{};
  std::string c{};
  std::string m{};
  std::string y{};
  std::string k{};
  std::string spot{};
  double alpha = 1.0;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<MakespotcolorFields>& table();
};

// Defines a named spot colour, from CMYK parts or from an earlier spot colour at a tint.
class Makespotcolor : public DataToken<MakespotcolorFields, TokenType::Makespotcolor> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
