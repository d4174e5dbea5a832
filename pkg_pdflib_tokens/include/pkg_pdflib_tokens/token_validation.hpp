#pragma once

#include <unordered_set>

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib::tokens {

// The check of a token tree: every child's kind is allowed by its parent, and no token object
// stands in the tree twice. Faults are vx::Exception with the message of the first one found.
class TokenValidation {
 public:
  // Checks `token` with `children` and, depth-first, everything below; `visited` holds the
  // tokens met so far, by identity.
  static void validate(const IToken& token, const TokenList& children,
                       std::unordered_set<const IToken*>& visited);
};

}  // namespace pdflib::tokens
