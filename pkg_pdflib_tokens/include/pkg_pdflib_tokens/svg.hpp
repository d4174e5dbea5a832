/*
 * Describes a placed SVG graphic by name or file, position, size, rotation and alpha, and offers
 * its size through ITokenWithBorder.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct SvgFields {
  std::string name{};
  std::string filename{};
  Value x{};
  Value y{};
  Value width{};
  Value height{};
  Value rotate = 0.0;
  Value alpha = 1.0;
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<SvgFields>& table();
};

// Places an SVG graphic.
class Svg : public DataToken<SvgFields, TokenType::Svg>, public ITokenWithBorder {
 public:
  using DataToken::DataToken;

  // Returns a reference into this token, valid only while the token lives; the qualification
  // avoids naming the method itself.
  const Value& width() const override { return SvgFields::width; }
  const Value& height() const override { return SvgFields::height; }
};

}  // namespace pdflib::tokens
