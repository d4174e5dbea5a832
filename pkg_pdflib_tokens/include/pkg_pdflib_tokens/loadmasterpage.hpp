#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LoadmasterpageFields {
  std::string name{};
  std::string filename{};
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LoadmasterpageFields>& table();
};

// Opens a PDF file whose pages serve as master pages, under a name.
class Loadmasterpage : public DataToken<LoadmasterpageFields, TokenType::Loadmasterpage> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
