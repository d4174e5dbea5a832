#pragma once

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {

// A token whose path a Fill or Stroke child marks for filling or stroking.
class ITokenGraphics : public virtual IToken {
 public:
  virtual void setMustFill(bool flag) = 0;
  virtual void setMustStroke(bool flag) = 0;
};

}  // namespace pdflib
