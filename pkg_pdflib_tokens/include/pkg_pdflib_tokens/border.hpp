/*
 * Declares the fields of a border token, with thickness, alpha and color each given once in
 * general and once per side, and its constructors for reading JSON and for building in code.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct BorderFields {
  std::string fillColor{};
  Value fillAlpha{};
  // Null by default, which is distinct from a thickness of 0.
  Value borderThickness{};
  Value borderThicknessTop{};
  Value borderThicknessBottom{};
  Value borderThicknessLeft{};
  Value borderThicknessRight{};
  Value borderAlpha{};
  Value borderAlphaTop{};
  Value borderAlphaBottom{};
  Value borderAlphaLeft{};
  Value borderAlphaRight{};
  std::string borderColor{};
  std::string borderColorTop{};
  std::string borderColorBottom{};
  std::string borderColorLeft{};
  std::string borderColorRight{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<BorderFields>& table();
};

// Lines and a fill around the box of its parent.
class Border : public DataToken<BorderFields, TokenType::Border> {
 public:
  Border(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  // The constructors of DataToken are not inherited, so code cannot build a border from its fields
  // alone.
  Border(std::string borderColor, Value borderThickness, BorderFields fields = {});
};

}  // namespace pdflib::tokens
