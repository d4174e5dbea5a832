/*
 * Declares the fields of an image token and exposes its width and height through the interface for
 * tokens with a border.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct ImageFields {
  std::string name{};
  std::string filename{};
  Value x{};
  Value y{};
  Value width{};
  Value height{};
  Value rotate{};
  Value alpha{};
  // Holds the real kind, not whole 1, so it appears in JSON as 1.0.
  Value scale = 1.0;
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<ImageFields>& table();
};

// Places a raster image.
class Image : public DataToken<ImageFields, TokenType::Image>, public ITokenWithBorder {
 public:
  using DataToken::DataToken;

  // The qualifier is needed because the method hides the field of the same name.
  const Value& width() const override { return ImageFields::width; }
  const Value& height() const override { return ImageFields::height; }
};

}  // namespace pdflib::tokens
