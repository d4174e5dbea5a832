/*
 * Pairs a name with an options Value for a graphics state; options starts as null, and
 * field_io::read copies any kind of Value into such a field unchecked.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct MakegraphicsstateFields {
  std::string name{};
  Value options{};
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<MakegraphicsstateFields>& table();
};

// Defines a named graphics state.
class Makegraphicsstate : public DataToken<MakegraphicsstateFields, TokenType::Makegraphicsstate> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
