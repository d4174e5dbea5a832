/*
 * Holds the text styles of a document as child tokens, built from JSON or from a list of children.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct StylesheetFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<StylesheetFields>& table();
};

// The named text styles of a document, one CDATA definition each.
class Stylesheet : public DataToken<StylesheetFields, TokenType::Stylesheet> {
 public:
  Stylesheet(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  // Being explicit, it keeps a bare TokenList from turning silently into a Stylesheet; the
  // children argument wins over any list inside fields.
  explicit Stylesheet(TokenList children, StylesheetFields fields = {})
      : DataToken(withChildren(std::move(fields), std::move(children))) {}

 private:
  static StylesheetFields withChildren(StylesheetFields fields, TokenList children) {
    fields.children = std::move(children);
    return fields;
  }
};

}  // namespace pdflib::tokens
