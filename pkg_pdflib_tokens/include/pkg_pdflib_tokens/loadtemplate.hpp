#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LoadtemplateFields {
  std::string name{};
  std::string filename{};
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LoadtemplateFields>& table();
};

// Opens a PDF file whose pages carry Blocks, under a name.
class Loadtemplate : public DataToken<LoadtemplateFields, TokenType::Loadtemplate> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
