/*
 * Carries a name, two corners and an orientation as data for an Infoblock token; Textblock has the
 * same fields, so the TokenType argument is what keeps the two kinds apart.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct InfoblockFields {
  std::string name{};
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  FitOrientation orientate = FitOrientation::north;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<InfoblockFields>& table();
};

// Defines a text Block on the current page.
class Infoblock : public DataToken<InfoblockFields, TokenType::Infoblock> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
