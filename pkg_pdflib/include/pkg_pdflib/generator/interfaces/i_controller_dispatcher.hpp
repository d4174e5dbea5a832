/*
 * Declares the calls by which tokens report document and page boundaries and errors during a play;
 * each returns a future, so the reporting token can wait for it.
 */
#pragma once

#include <string>

#include "pkg_core/async/future.hpp"

namespace pdflib::generator {

// What tokens tell the listeners of their controller.
class IControllerDispatcher {
 public:
  virtual ~IControllerDispatcher() = default;
  virtual vx::Future<void> dispatchControllerStartDocument() = 0;
  virtual vx::Future<void> dispatchControllerEndDocument() = 0;
  virtual vx::Future<void> dispatchControllerStartPage() = 0;
  virtual vx::Future<void> dispatchControllerEndPage() = 0;
  virtual vx::Future<void> dispatchControllerError(const std::string& message) = 0;
};

}  // namespace pdflib::generator
