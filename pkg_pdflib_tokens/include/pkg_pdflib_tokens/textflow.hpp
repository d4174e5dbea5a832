/*
 * Describes text fitted between two corners, with its content held as child tokens, built from
 * JSON or from a list of children.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct TextflowFields {
  std::string name{};
  Value llx{};
  Value lly{};
  Value urx{};
  Value ury{};
  Value rotate = 0.0;
  std::string flowtype = "xhtml";
  Value textoptions{};
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<TextflowFields>& table();
};

// A flow of text fitted into a box given by its corners.
class Textflow : public DataToken<TextflowFields, TokenType::Textflow> {
 public:
  // Declared by hand because this class does not inherit the base constructors, as its sibling
  // tokens do with a using line.
  Textflow(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  explicit Textflow(TokenList children, TextflowFields fields = {})
      : DataToken(withChildren(std::move(fields), std::move(children))) {}

 private:
  static TextflowFields withChildren(TextflowFields fields, TokenList children) {
    fields.children = std::move(children);
    return fields;
  }
};

}  // namespace pdflib::tokens
