#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LoadfontFields {
  std::string name{};
  std::string filename{};
  std::string encoding = "unicode";
  std::string options = "embedding=true";
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LoadfontFields>& table();
};

// Loads a font from an outline file under a name.
class Loadfont : public DataToken<LoadfontFields, TokenType::Loadfont> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
