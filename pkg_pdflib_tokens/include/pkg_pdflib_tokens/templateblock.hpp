#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TemplateblockFields {
  std::string name{};
  std::string filename{};
  std::int64_t page = 1;
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TemplateblockFields>& table();
};

// Places a page of a PDF document into the Block found under a field name.
class Templateblock : public DataToken<TemplateblockFields, TokenType::Templateblock> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
