#pragma once

#include <string>

#include "pkg_core/async/future.hpp"

namespace pdflib::generator {

// Told of the progress of a play; every callback is awaited before the play goes on.
class IControllerListener {
 public:
  virtual ~IControllerListener() = default;
  virtual vx::Future<void> onControllerStartDocument() = 0;
  virtual vx::Future<void> onControllerEndDocument() = 0;
  virtual vx::Future<void> onControllerStartPage() = 0;
  virtual vx::Future<void> onControllerEndPage() = 0;
  virtual vx::Future<void> onControllerError(const std::string& message) = 0;
};

}  // namespace pdflib::generator
