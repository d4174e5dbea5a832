/*
 * Describes a text frame by origin, size, fill and indents, and offers its size through
 * ITokenWithBorder.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TextframeFields {
  std::string name{};
  Value x{};
  Value y{};
  Value width{};
  Value height{};
  Value rotate = 0.0;
  std::string fillColor{};
  double fillAlpha = 0.0;
  double indent = 0.0;
  double indentLeft = 0.0;
  double indentTop = 0.0;
  double indentRight = 0.0;
  double indentBottom = 0.0;
  std::string flowtype = "xhtml";
  Value textoptions{};
  Value options{};
  // Has three states: unset, false and true. An unset flag is written as null or left out,
  // depending on the write rule, while false is written as false.
  std::optional<bool> dumpVariables{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TextframeFields>& table();
};

// A flow of text fitted into a frame given by origin and size, less its margins and border.
class Textframe : public DataToken<TextframeFields, TokenType::Textframe>, public ITokenWithBorder {
 public:
  using DataToken::DataToken;

  // Gives the full width as stored, with no indent taken off.
  const Value& width() const override { return TextframeFields::width; }
  const Value& height() const override { return TextframeFields::height; }
};

}  // namespace pdflib::tokens
