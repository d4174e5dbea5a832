#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplateimageFields {
  std::string name{};
  std::string filename{};
  Value fitoptions{};
  Value alpha = 1.0;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TemplateimageFields>& table();
};

// Places an image into an image Block of the template page.
class Templateimage : public DataToken<TemplateimageFields, TokenType::Templateimage> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
