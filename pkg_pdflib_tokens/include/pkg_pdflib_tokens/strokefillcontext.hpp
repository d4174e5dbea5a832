#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct StrokefillcontextFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<StrokefillcontextFields>& table();
};

// Groups shapes whose paths are painted together when it ends.
class Strokefillcontext : public DataToken<StrokefillcontextFields, TokenType::Strokefillcontext> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
