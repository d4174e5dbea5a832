#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pkg_pdflib_tokens/data_token.hpp"
#include "pkg_pdflib_tokens/token_validation.hpp"

namespace pdflib::tokens {

struct PdflibFields {
  bool logging = false;
  std::string basepath{};
  std::string searchpath{};
  bool showgrid = false;
  double gridsize = 10.0;
  bool verbose = false;
  std::optional<std::string> comment{};
  TokenList children{};

  static const FieldTable<PdflibFields>& table();
};

// The root of a script: its children are the documents.
class Pdflib : public DataToken<PdflibFields, TokenType::Pdflib>, public TokenValidation {
 public:
  Pdflib(ReadJson reading, const JsonMap& map) : DataToken(reading, map) {}
  Pdflib(TokenList children, double gridsize, PdflibFields fields = {});

  // Checks the whole tree below and including this root; answers the root.
  Pdflib& doValidate();
};

}  // namespace pdflib::tokens
