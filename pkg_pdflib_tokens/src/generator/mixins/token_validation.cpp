/*
 * Checks a token tree in pre-order: each call records its token, tests the kinds of the direct
 * children, then descends. The visited set is shared by the whole recursion, so a run should start
 * with an empty one.
 */
#include "pkg_pdflib_tokens/token_validation.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "pkg_core/vx_exception.hpp"

namespace pdflib::tokens {

void TokenValidation::validate(const IToken& token, const TokenList& children,
                               std::unordered_set<const IToken*>& visited) {
  const std::string self = tokenTypeText(token.type());
  // Catches a shared token as well as a true cycle, and so also ends the recursion.
  if (!visited.insert(&token).second) {
    throw vx::Exception(self +
                        ": cycle detected in token graph. Token has already been visited "
                        "(duplicate tokens are not allowed).");
  }

  // The kinds of the children in the order of first occurrence, less the allowed ones.
  const TokenTypeSet& allowed = token.allowedChildren();
  // A vector keeps the order found: refused kinds A, B, A are reported as {A, B}.
  std::vector<TokenType> refused;
  for (const TokenPtr& child : children) {
    const TokenType kind = child->type();
    if (!allowed.contains(kind) &&
        std::find(refused.begin(), refused.end(), kind) == refused.end()) {
      refused.push_back(kind);
    }
  }
  if (!refused.empty()) {
    std::string set = "{";
    for (std::size_t i = 0; i < refused.size(); ++i) {
      if (i > 0) set += ", ";
      set += tokenTypeText(refused[i]);
    }
    set += "}";
    throw vx::Exception(
        self + ": " + set +
        (refused.size() == 1 ? " is not a valid child token." : " are not valid child tokens."));
  }

  // Descends last, so a parent's fault is reported before any below it.
  for (const TokenPtr& child : children) validate(*child, child->children(), visited);
}

}  // namespace pdflib::tokens
