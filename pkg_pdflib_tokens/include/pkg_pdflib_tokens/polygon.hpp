#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PolygonFields {
  std::string points{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PolygonFields>& table();
};

// A closed polygon through the points of a coordinate text.
class Polygon : public DataToken<PolygonFields, TokenType::Polygon> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
