/*
 * Describes a PDF Block by name, corners, grid position and fitting data. The corners are Values
 * and start as null, while row and column are plain integers, for which field_io::read refuses a
 * JSON null.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_enums/fit_orientation.hpp"
#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PdfblockFields {
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::string name{};
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  double bleed = 3.0;
  FitOrientation orientate = FitOrientation::north;
  double fitboxrotate = 0.0;
  std::int64_t defaultpdfpage = 1;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PdfblockFields>& table();
};

// Defines a PDF Block on the current page.
class Pdfblock : public DataToken<PdfblockFields, TokenType::Pdfblock> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
