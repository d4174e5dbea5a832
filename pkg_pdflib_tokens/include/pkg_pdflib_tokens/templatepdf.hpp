#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplatepdfFields {
  std::string name{};
  std::string filename{};
  std::int64_t page = 1;
  Value fitoptions{};
  Value alpha = 1.0;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TemplatepdfFields>& table();
};

// Places a page of a PDF document into a Block of the template page.
class Templatepdf : public DataToken<TemplatepdfFields, TokenType::Templatepdf> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
