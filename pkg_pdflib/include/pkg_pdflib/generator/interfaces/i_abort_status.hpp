#pragma once

#include "pkg_core/async/future.hpp"

namespace pdflib::generator {

// Asked after each document of a script whether to stop playing (true: stop).
class IAbortStatus {
 public:
  virtual ~IAbortStatus() = default;
  virtual vx::Future<bool> abort() = 0;
};

}  // namespace pdflib::generator
