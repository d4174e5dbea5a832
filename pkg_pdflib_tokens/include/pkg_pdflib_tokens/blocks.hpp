#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct BlocksFields {
  double bleed = 0.0;
  bool showgrid = false;
  bool showlayout = false;
  bool showpageboxes = false;
  std::string fontname{};
  double fontsize = 10.0;
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<BlocksFields>& table();
};

// Opens the container of the Block definitions of the current page.
class Blocks : public DataToken<BlocksFields, TokenType::Blocks> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
