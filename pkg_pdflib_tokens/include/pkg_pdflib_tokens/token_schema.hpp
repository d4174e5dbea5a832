#pragma once

#include "pkg_pdflib_interfaces/token_type.hpp"
#include "pkg_pdflib_interfaces/token_type_set.hpp"

namespace pdflib::tokens {

// The kinds that may stand among the children of a token of kind `type`.
const TokenTypeSet& allowedChildrenOf(TokenType type);

}  // namespace pdflib::tokens
