#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct CdataFields {
  std::string text{};
  TokenList children{};

  static const FieldTable<CdataFields>& table();
};

// One piece of text, the leaf under every token that takes text.
class Cdata : public DataToken<CdataFields, TokenType::CDATA> {
 public:
  Cdata(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  explicit Cdata(std::string text, TokenList children = {});
};

}  // namespace pdflib::tokens
