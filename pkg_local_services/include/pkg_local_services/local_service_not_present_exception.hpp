#pragma once

#include <string>

#include "pkg_core/vx_exception.hpp"

// A required tool is missing; the message is its install hint (or all gathered hints).
class LocalServiceNotPresentException : public vx::Exception {
 public:
  explicit LocalServiceNotPresentException(const std::string& message) : vx::Exception(message) {}
};
