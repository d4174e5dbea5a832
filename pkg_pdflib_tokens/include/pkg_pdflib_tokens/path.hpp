/*
 * Keeps a path as plain text with options and a clip flag; the text is stored as given, so nothing
 * here checks its notation.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct PathFields {
  std::string path{};
  Value options{};
  bool clip = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PathFields>& table();
};

// A path in SVG path-data notation.
class Path : public DataToken<PathFields, TokenType::Path> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
