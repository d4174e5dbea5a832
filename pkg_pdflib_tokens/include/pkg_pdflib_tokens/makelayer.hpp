/*
 * Pairs a layer name with an options Value that starts as null, which field_io::write leaves out
 * of the JSON unless the rule is Write::Always.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct MakelayerFields {
  std::string name{};
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<MakelayerFields>& table();
};

// Defines a named layer.
class Makelayer : public DataToken<MakelayerFields, TokenType::Makelayer> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
