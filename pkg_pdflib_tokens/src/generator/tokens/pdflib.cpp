/*
 * Describes the pdflib fields, builds the token and starts validation of its children.
 */
#include "pkg_pdflib_tokens/pdflib.hpp"

namespace pdflib::tokens {

const FieldTable<PdflibFields>& PdflibFields::table() {
  static const FieldTable<PdflibFields> table = {
      {"logging", &PdflibFields::logging, Write::Always, FieldDefault::flag(false)},
      {"basepath", &PdflibFields::basepath, Write::Always, FieldDefault::text("")},
      {"searchpath", &PdflibFields::searchpath, Write::Always, FieldDefault::text("")},
      {"showgrid", &PdflibFields::showgrid, Write::Always, FieldDefault::flag(false)},
      {"gridsize", &PdflibFields::gridsize, Write::Always, FieldDefault::real(10.0)},
      {"verbose", &PdflibFields::verbose, Write::Always, FieldDefault::flag(false)},
      {"comment", &PdflibFields::comment, Write::WhenSet, {}},
      {"children", &PdflibFields::children, Write::Always, {}},
  };
  return table;
}

// The gridsize argument is assigned after the base takes over fields, so it replaces
// fields.gridsize; children works the same way.
Pdflib::Pdflib(TokenList children, double gridsize, PdflibFields fields)
    : DataToken(std::move(fields)) {
  PdflibFields::children = std::move(children);
  PdflibFields::gridsize = gridsize;
}

Pdflib& Pdflib::doValidate() {
  // Each call starts with an empty visited set, so nothing carries over from an earlier
  // validation.
  std::unordered_set<const IToken*> visited;
  TokenValidation::validate(*this, children(), visited);
  // Returning the token itself lets calls be chained.
  return *this;
}

}  // namespace pdflib::tokens
