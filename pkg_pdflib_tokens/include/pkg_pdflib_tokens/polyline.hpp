#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PolylineFields {
  std::string points{};
  bool clip = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PolylineFields>& table();
};

// An open line through the points of a coordinate text.
class Polyline : public DataToken<PolylineFields, TokenType::Polyline> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
