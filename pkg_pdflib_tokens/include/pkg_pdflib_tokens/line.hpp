#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct LineFields {
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<LineFields>& table();
};

// A straight line from (llx, lly) to (urx, ury).
class Line : public DataToken<LineFields, TokenType::Line> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
