#pragma once

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {

// Makes the player token of one token map.
class ITokenFactory {
 public:
  virtual ~ITokenFactory() = default;
  virtual TokenPtr fromJson(const JsonMap& map) = 0;
};

}  // namespace pdflib
