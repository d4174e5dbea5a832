#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"

namespace pdflib::tokens {

struct MasterpagesFields {
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<MasterpagesFields>& table();
};

// Container of the Loadmasterpage tokens of a document.
class Masterpages : public DataToken<MasterpagesFields, TokenType::Masterpages> {
 public:
  using DataToken::DataToken;
};

}  // namespace pdflib::tokens
