#pragma once

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {

// Marks tokens that carry text; no operation tests for it.
class ITokenText : public virtual IToken {};

}  // namespace pdflib
