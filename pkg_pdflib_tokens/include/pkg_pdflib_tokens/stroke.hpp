/*
 * Gathers the line style for a stroke: weight, cap, join, dash and colour data. The weight is a
 * Value and may hold any kind, while miterLimit, alpha and tint are doubles and must be numbers in
 * JSON.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/line_cap.hpp"
#include "pkg_pdflib_enums/line_join.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct StrokeFields {
  Value weight = 1.0;
  LineCap linecap = LineCap::butt;
  LineJoin linejoin = LineJoin::miter;
  double miterLimit = 4.0;
  double alpha = 1.0;
  double tint = 1.0;
  std::string color{};
  std::string dashArray{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<StrokeFields>& table();
};

// Strokes the path of its parent.
class Stroke : public DataToken<StrokeFields, TokenType::Stroke> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
