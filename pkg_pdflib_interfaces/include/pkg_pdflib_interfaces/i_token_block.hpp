#pragma once

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {

// Marks tokens that deal with PDF Blocks; no operation tests for it.
class ITokenBlock : public virtual IToken {};

}  // namespace pdflib
