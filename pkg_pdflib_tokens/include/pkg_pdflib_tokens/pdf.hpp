/*
 * Describes a placed PDF page by file, position, size and transformation, and offers its width and
 * height through ITokenWithBorder.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PdfFields {
  std::string filename{};
  std::int64_t page = 1;
  Value x{};
  Value y{};
  Value width{};
  Value height{};
  Value options{};
  std::string pdiusebox{};
  Value rotate = 0.0;
  Value alpha = 1.0;
  Value scale = 1.0;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PdfFields>& table();
};

// Places one page of an existing PDF file.
class Pdf : public DataToken<PdfFields, TokenType::Pdf>, public ITokenWithBorder {
 public:
  using DataToken::DataToken;

  // The qualified name reaches the field in the base; a bare width would name this method, which
  // hides it.
  const Value& width() const override { return PdfFields::width; }
  const Value& height() const override { return PdfFields::height; }
};

}  // namespace pdflib::tokens
