#pragma once

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {

// A token whose box a Border child frames: its size, unevaluated scriptable values.
class ITokenWithBorder : public virtual IToken {
 public:
  virtual const Value& width() const = 0;
  virtual const Value& height() const = 0;
};

}  // namespace pdflib
