/*
 * Carries a name, two corners and an orientation as data for a Textblock token; the corners start
 * as null Values, so an unset corner is not mistaken for 0.0.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TextblockFields {
  std::string name{};
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  FitOrientation orientate = FitOrientation::north;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TextblockFields>& table();
};

// Defines a text Block on the current page.
class Textblock : public DataToken<TextblockFields, TokenType::Textblock> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
